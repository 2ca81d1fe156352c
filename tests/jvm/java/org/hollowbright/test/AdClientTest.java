package org.hollowbright.test;

import java.util.Arrays;
import java.util.List;
import org.hollowbright.app.HostActivity;

/**
 * Drives the module's JNI ad client against the host activity's ad methods, then has the ad
 * network report from a thread of its own: nothing may reach the listener until the game's
 * thread runs a frame, and then everything must, in order, on that thread.
 */
public final class AdClientTest {
    private static int failures;

    private AdClientTest() {}

    private static void check(boolean ok, String what) {
        if (!ok) {
            failures++;
            System.err.println("FAILED: " + what);
        }
    }

    public static void main(String[] args) throws InterruptedException {
        AdProbe.nativeInstall("org/hollowbright/app/HostActivity");
        AdProbe.nativeInitialise();
        AdProbe.nativeCache("home");
        AdProbe.nativeCache("interstitial_ad");
        check(AdProbe.nativeIsAvailable("interstitial_ad"), "the interstitial reads as not ready");
        check(!AdProbe.nativeIsAvailable("home"), "the banner reads as ready");
        AdProbe.nativeShow("interstitial_ad");
        List<String> calls = Arrays.asList("initialise", "cache home", "cache interstitial_ad",
                "isAvailable interstitial_ad", "isAvailable home", "show interstitial_ad");
        check(HostActivity.adCalls.equals(calls), "host calls " + HostActivity.adCalls);

        Thread network = new Thread(() -> {
            HostActivity.nativeAdDidReceiveAd("home");
            HostActivity.nativeAdDidFailToReceiveAd("interstitial_ad", "timeout");
            HostActivity.nativeAdWillPresentScreen("interstitial_ad");
            HostActivity.nativeAdWillDismissScreen("interstitial_ad");
            HostActivity.nativeAdDidDismissScreen("interstitial_ad");
            HostActivity.nativeAdWillLeaveApplication("home");
            HostActivity.nativeAdReward("interstitial_ad", "coins", 2.5);
            HostActivity.nativeAdDidReceiveAd(null);
        }, "ad network");
        network.start();
        network.join();
        check(AdProbe.nativeReports().length == 0,
                "reports heard before the game's frame: " + Arrays.toString(AdProbe.nativeReports()));

        AdProbe.nativeRunFrame();
        String[] expected = {"received home", "failed interstitial_ad timeout",
                "willPresent interstitial_ad", "willDismiss interstitial_ad",
                "didDismiss interstitial_ad", "willLeave home", "reward interstitial_ad coins 2.5",
                "received "};
        String[] got = AdProbe.nativeReports();
        check(Arrays.equals(got, expected), "reports " + Arrays.toString(got));
        check(AdProbe.nativeOffThreadReports() == 0,
                AdProbe.nativeOffThreadReports() + " reports off the game's thread");

        // A host without the ad methods: every call is skipped, nothing is ready, nothing throws.
        AdProbe.nativeInstall("org/hollowbright/test/HostWithoutReview");
        AdProbe.nativeInitialise();
        AdProbe.nativeCache("home");
        check(!AdProbe.nativeIsAvailable("interstitial_ad"), "a host without ads has one ready");
        AdProbe.nativeShow("interstitial_ad");
        check(HostActivity.adCalls.size() == calls.size(), "the other host's calls went astray");

        if (failures > 0) {
            System.exit(1);
        }
        System.out.println("ad client: all checks passed");
    }
}
