package org.washgame.host;

import java.lang.reflect.Constructor;
import java.lang.reflect.Field;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;

/**
 * The game's side of the Java bridge inside the VM. The native methods are registered by the
 * game's JNI backend; the lookups let the backend find members whose declared classes are more
 * specific than the bridge's signatures (which write every object as java.lang.Object).
 *
 * <p>Kinds, one letter per type: Z boolean, I int, J long, F float, D double, S String, O any
 * object, V void (results only).
 */
public final class NativeBridge {
    private NativeBridge() {}

    /** Queues a message for the scene object {@code objectName}; any thread. */
    public static native void sendMessage(String objectName, String methodName, String arg);

    /** Writes an info line to the game's log; any thread. */
    public static native void log(String line);

    /**
     * Writes a debug line to the game's log, printed only when the game asks for debug lines
     * (per-event traces such as every vibration pulse); any thread.
     */
    public static native void debug(String line);

    public static Method findMethod(
            Class<?> cls, String name, String params, char result, boolean isStatic) {
        for (Method m : cls.getMethods()) {
            if (!m.getName().equals(name) || Modifier.isStatic(m.getModifiers()) != isStatic) {
                continue;
            }
            if (matches(m.getParameterTypes(), params) && returns(m.getReturnType(), result)) {
                return m;
            }
        }
        return null;
    }

    public static Constructor<?> findConstructor(Class<?> cls, String params) {
        for (Constructor<?> c : cls.getConstructors()) {
            if (matches(c.getParameterTypes(), params)) return c;
        }
        return null;
    }

    public static Field findField(Class<?> cls, String name, char type) {
        try {
            Field f = cls.getField(name);
            if (Modifier.isStatic(f.getModifiers()) && returns(f.getType(), type)) return f;
        } catch (NoSuchFieldException e) {
            // not there: the caller reports the missing field
        }
        return null;
    }

    private static boolean matches(Class<?>[] types, String kinds) {
        if (types.length != kinds.length()) return false;
        for (int i = 0; i < types.length; ++i) {
            if (!matches(types[i], kinds.charAt(i))) return false;
        }
        return true;
    }

    /** A value read back as a String must be one; an object may be of any class. */
    private static boolean returns(Class<?> type, char kind) {
        return kind == 'S' ? type == String.class : matches(type, kind);
    }

    private static boolean matches(Class<?> type, char kind) {
        switch (kind) {
            case 'V': return type == void.class;
            case 'Z': return type == boolean.class;
            case 'I': return type == int.class;
            case 'J': return type == long.class;
            case 'F': return type == float.class;
            case 'D': return type == double.class;
            case 'S': return type.isAssignableFrom(String.class);
            case 'O': return !type.isPrimitive();
            default: return false;
        }
    }
}
