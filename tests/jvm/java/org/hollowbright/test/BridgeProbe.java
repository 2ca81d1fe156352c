package org.hollowbright.test;

/** The native side of the test: the module's host bridge built into libhb_jvm_probe. */
final class BridgeProbe {
    static {
        System.loadLibrary("hb_jvm_probe");
    }

    private BridgeProbe() {}

    /** Makes the module call the host class given in JNI's slash form. */
    static native void nativeInit(String hostClass);

    /** Density, screen width and height as the module read them; then asks for a review. */
    static native float[] nativeProbe();
}
