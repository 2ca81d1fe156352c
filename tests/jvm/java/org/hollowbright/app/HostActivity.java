package org.hollowbright.app;

/** Stand-in for the host activity: the four static methods the module calls, counting calls. */
public final class HostActivity {
    public static int densityCalls, widthCalls, heightCalls, reviewCalls;

    private HostActivity() {}

    /** The module's native entry point, called once the module is loaded. */
    public static native void nativeStartModule();

    public static float getDensity() {
        densityCalls++;
        return 2.625f;
    }

    public static int getScreenWidth() {
        widthCalls++;
        return 1080;
    }

    public static int getScreenHeight() {
        heightCalls++;
        return 2340;
    }

    public static void showPopupReview() {
        reviewCalls++;
    }
}
