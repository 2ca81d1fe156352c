package org.hollowbright.app;

import java.util.ArrayList;
import java.util.List;

/**
 * Stand-in for the host activity: the four static methods of the host bridge, counting calls,
 * and those of the ad network, writing them down; the module's native entry point and the ad
 * network's native reports.
 */
public final class HostActivity {
    public static int densityCalls, widthCalls, heightCalls, reviewCalls;
    public static final List<String> adCalls = new ArrayList<>();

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

    public static void adInitialise() {
        adCalls.add("initialise");
    }

    public static void adCache(String name) {
        adCalls.add("cache " + name);
    }

    /** Only the interstitial is ready. */
    public static boolean adIsAvailable(String name) {
        adCalls.add("isAvailable " + name);
        return "interstitial_ad".equals(name);
    }

    public static void adShow(String name) {
        adCalls.add("show " + name);
    }

    // The ad network's reports to the module.
    public static native void nativeAdDidReceiveAd(String name);

    public static native void nativeAdDidFailToReceiveAd(String name, String message);

    public static native void nativeAdWillPresentScreen(String name);

    public static native void nativeAdDidDismissScreen(String name);

    public static native void nativeAdWillDismissScreen(String name);

    public static native void nativeAdWillLeaveApplication(String name);

    public static native void nativeAdReward(String name, String currency, double amount);
}
