package org.hollowbright.test;

/**
 * A host whose methods do not match: wrong result types, a method that is not static, one that
 * takes an argument, and one that throws. Every value must read as 0 and no exception may reach
 * Java.
 */
public final class HostWithWrongMethods {
    public static int reviewCalls;

    private HostWithWrongMethods() {}

    public static double getDensity() {
        return 9.0;
    }

    public int getScreenWidth() {
        return 999;
    }

    public static int getScreenHeight() {
        throw new IllegalStateException("no screen");
    }

    public static void showPopupReview(int times) {
        reviewCalls += times;
    }
}
