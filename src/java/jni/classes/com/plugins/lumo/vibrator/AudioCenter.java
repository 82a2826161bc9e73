package com.plugins.lumo.vibrator;

import java.io.File;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import javax.sound.sampled.AudioInputStream;
import javax.sound.sampled.AudioSystem;
import javax.sound.sampled.Clip;
import org.washgame.host.NativeBridge;

/**
 * The sound-effect plugin for the desktop's Java VM, with the constructor and methods the game
 * calls: new AudioCenter(int maxStreams, Object activity), int loadSound(String file),
 * void playSound(int id, float volume, int priority), void unloadSound(int id).
 *
 * <p>"btn1.mp3" is the file Sound/btn1.mp3 below the first folder of the system property
 * "washgame.raw" (a path list) that holds it. loadSound answers a new id (1, 2, ...) for a file
 * that exists, else 0. An effect plays through a javax.sound line when the VM can decode the
 * file and the machine has a sound device; otherwise (no device, or a format the VM cannot
 * decode, as MP3) playSound only counts. Every call is kept as text ("loadSound(btn1.mp3)") for
 * tests and checks.
 */
public final class AudioCenter {
    private final int maxStreams;
    private final Map<Integer, File> effects = new LinkedHashMap<>();
    private final List<Clip> streams = new ArrayList<>();
    private final List<String> calls = new ArrayList<>();
    private int nextId = 1;
    private int played;
    private int sounded;

    public AudioCenter(int maxStreams, Object activity) {
        this.maxStreams = maxStreams;
    }

    public synchronized int loadSound(String file) {
        calls.add("loadSound(" + file + ")");
        File found = find("Sound/" + file);
        if (found == null) {
            NativeBridge.log("AudioCenter: no sound file " + file);
            return 0;
        }
        int id = nextId++;
        effects.put(id, found);
        return id;
    }

    public synchronized void playSound(int soundId, float volume, int priority) {
        calls.add("playSound(" + soundId + "," + volume + "," + priority + ")");
        File file = effects.get(soundId);
        if (file == null) return;
        ++played;
        if (open(file)) ++sounded;
    }

    public synchronized void unloadSound(int soundId) {
        calls.add("unloadSound(" + soundId + ")");
        effects.remove(soundId);
    }

    /** Effects started (known ids), and how many of them reached a sound line. */
    public synchronized int playedCount() {
        return played;
    }

    public synchronized int soundedCount() {
        return sounded;
    }

    public synchronized int maxStreams() {
        return maxStreams;
    }

    /** The calls so far, one per line. */
    public synchronized String calls() {
        return String.join("\n", calls);
    }

    private static File find(String relative) {
        String roots = System.getProperty("washgame.raw", "");
        for (String root : roots.split(File.pathSeparator)) {
            if (root.isEmpty()) continue;
            File f = new File(root, relative);
            if (f.isFile()) return f;
        }
        return null;
    }

    // Plays the file once on a new line; past maxStreams the oldest line makes room. False when
    // there is no device or the format cannot be decoded.
    private boolean open(File file) {
        try (AudioInputStream in = AudioSystem.getAudioInputStream(file)) {
            Clip clip = AudioSystem.getClip();
            clip.open(in);
            while (maxStreams > 0 && streams.size() >= maxStreams) streams.remove(0).close();
            streams.add(clip);
            clip.start();
            return true;
        } catch (Exception | LinkageError e) {
            return false;
        }
    }
}
