package org.hollowbright.test;

/** The native side of the entry-point test: the whole game module built into a library. */
final class FrameProbe {
    static {
        System.loadLibrary("hb_jvm_frame_probe");
    }

    private FrameProbe() {}

    /** Loads the library, so that the host activity's native entry point can be found. */
    static void load() {}

    /** Whether the entry point made an application object. */
    static native boolean nativeHasApplication();

    /** The banner height the module computes from the host's metrics. */
    static native float nativeBannerHeight();
}
