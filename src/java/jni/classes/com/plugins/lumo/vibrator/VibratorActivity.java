package com.plugins.lumo.vibrator;

import java.util.ArrayList;
import java.util.List;
import org.washgame.host.NativeBridge;

/**
 * The vibration plugin for the desktop's Java VM: one shared object, whose StartShock records the
 * pulse and reports it to the game's log at the debug level, as the C++ stand-in does. A desktop has no vibration
 * motor, so recording is all a pulse does here.
 */
public final class VibratorActivity {
    private static VibratorActivity instance;

    private final List<String> requests = new ArrayList<>();
    private final List<long[]> pulses = new ArrayList<>();

    private VibratorActivity() {}

    public static synchronized VibratorActivity getInstance(String name) {
        if (instance == null) instance = new VibratorActivity();
        instance.requests.add(name);
        return instance;
    }

    public synchronized void StartShock(long milliseconds, int amplitude) {
        pulses.add(new long[] {milliseconds, amplitude});
        NativeBridge.debug("VibratorActivity.StartShock(" + milliseconds + "," + amplitude + ")");
    }

    public synchronized int pulseCount() {
        return pulses.size();
    }

    public synchronized int instanceRequestCount() {
        return requests.size();
    }
}
