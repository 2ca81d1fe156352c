package org.hollowbright.test;

/** A host that lacks showPopupReview: the module must skip that call silently. */
public final class HostWithoutReview {
    private HostWithoutReview() {}

    public static float getDensity() {
        return 3.0f;
    }

    public static int getScreenWidth() {
        return 720;
    }

    public static int getScreenHeight() {
        return 1280;
    }
}
