package org.hollowbright.test;

import java.util.Arrays;
import org.hollowbright.app.HostActivity;

/** Runs the module's host bridge against hosts that answer, lack methods or do not exist. */
public final class BridgeTest {
    private static int failures;

    private BridgeTest() {}

    private static void check(boolean ok, String what) {
        if (!ok) {
            failures++;
            System.err.println("FAILED: " + what);
        }
    }

    private static void probe(String hostClass, float[] expected) {
        BridgeProbe.nativeInit(hostClass);
        float[] got = BridgeProbe.nativeProbe();
        check(Arrays.equals(got, expected),
                hostClass + ": read " + Arrays.toString(got) + ", expected "
                        + Arrays.toString(expected));
    }

    public static void main(String[] args) {
        probe("org/hollowbright/app/HostActivity", new float[] {2.625f, 1080f, 2340f});
        check(HostActivity.densityCalls == 1, "getDensity called " + HostActivity.densityCalls);
        check(HostActivity.widthCalls == 1, "getScreenWidth called " + HostActivity.widthCalls);
        check(HostActivity.heightCalls == 1, "getScreenHeight called " + HostActivity.heightCalls);
        check(HostActivity.reviewCalls == 1, "showPopupReview called " + HostActivity.reviewCalls);

        // Every call looks the host up afresh: a second probe calls each method again.
        probe("org/hollowbright/app/HostActivity", new float[] {2.625f, 1080f, 2340f});
        check(HostActivity.reviewCalls == 2, "second probe: showPopupReview " + HostActivity.reviewCalls);

        probe("org/hollowbright/test/HostWithoutReview", new float[] {3.0f, 720f, 1280f});
        probe("org/hollowbright/test/HostWithWrongMethods", new float[] {0f, 0f, 0f});
        check(HostWithWrongMethods.reviewCalls == 0, "showPopupReview(int) must not be called");
        probe("org/hollowbright/test/NoSuchHost", new float[] {0f, 0f, 0f});

        if (failures > 0) {
            System.exit(1);
        }
        System.out.println("host bridge: all checks passed");
    }
}
