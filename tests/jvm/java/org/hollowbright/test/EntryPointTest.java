package org.hollowbright.test;

import org.hollowbright.app.HostActivity;

/**
 * Calls the module's real native entry point from the host activity class, then has the module
 * compute the banner height, which it can only do by calling the activity's static methods.
 */
public final class EntryPointTest {
    private static int failures;

    private EntryPointTest() {}

    private static void check(boolean ok, String what) {
        if (!ok) {
            failures++;
            System.err.println("FAILED: " + what);
        }
    }

    public static void main(String[] args) {
        FrameProbe.load();
        check(!FrameProbe.nativeHasApplication(), "an application before the entry point");
        HostActivity.nativeStartModule();
        check(FrameProbe.nativeHasApplication(), "no application after the entry point");

        // 50 dp at 2.625 px/dp over a 2340 px screen, in a 1334-unit-high design
        float expected = 50f * 2.625f * 1334f / 2340f;
        float banner = FrameProbe.nativeBannerHeight();
        check(Math.abs(banner - expected) < 1e-3f, "banner height " + banner + ", expected " + expected);
        // the banner reads the density, then converts along the height, asking every metric afresh
        check(HostActivity.densityCalls == 2, "getDensity called " + HostActivity.densityCalls);
        check(HostActivity.widthCalls == 1, "getScreenWidth called " + HostActivity.widthCalls);
        check(HostActivity.heightCalls == 1, "getScreenHeight called " + HostActivity.heightCalls);
        check(HostActivity.reviewCalls == 0, "showPopupReview called " + HostActivity.reviewCalls);

        // a second start replaces the application and keeps the bridge working
        HostActivity.nativeStartModule();
        check(FrameProbe.nativeHasApplication(), "no application after the second entry");
        banner = FrameProbe.nativeBannerHeight();
        check(Math.abs(banner - expected) < 1e-3f, "second banner height " + banner);
        check(HostActivity.densityCalls == 4, "getDensity called " + HostActivity.densityCalls);

        if (failures > 0) {
            System.exit(1);
        }
        System.out.println("native entry point: all checks passed");
    }
}
