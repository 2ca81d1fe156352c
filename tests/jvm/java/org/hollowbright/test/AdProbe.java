package org.hollowbright.test;

/** The native side of the ad test: the module's JNI ad client built into libhb_jvm_ad_probe. */
final class AdProbe {
    static {
        System.loadLibrary("hb_jvm_ad_probe");
    }

    private AdProbe() {}

    /** Installs the JNI ad client for the host class (JNI's slash form) with a recording listener. */
    static native void nativeInstall(String hostClass);

    static native void nativeInitialise();

    static native void nativeCache(String name);

    static native boolean nativeIsAvailable(String name);

    static native void nativeShow(String name);

    /** Runs one frame of the engine on the calling thread, the game's thread of the test. */
    static native void nativeRunFrame();

    /** The reports the listener heard, in order. */
    static native String[] nativeReports();

    /** How many of them came on another thread than the game's. */
    static native int nativeOffThreadReports();
}
