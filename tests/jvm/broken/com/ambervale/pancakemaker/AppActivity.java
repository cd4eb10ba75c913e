package com.ambervale.pancakemaker;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/** A host activity that gets the game's methods wrong in every way the bridge must survive. */
public final class AppActivity {
    static {
        System.load(System.getProperty("pancake.library"));
    }

    private static final List<List<String>> calls = Collections.synchronizedList(new ArrayList<>());

    private AppActivity() {}

    public static List<List<String>> calls() {
        synchronized (calls) {
            return new ArrayList<>(calls);
        }
    }

    private static void record(String... call) {
        calls.add(List.of(call));
    }

    /** Not static. */
    public void hideAd() {
        record("hideAd");
    }

    /** Another signature. */
    public static void showAd(int where) {
        record("showAd", Integer.toString(where));
    }

    /** Another result type. */
    public static boolean isAvailAd() {
        record("isAvailAd");
        return true;
    }

    public static void loadAdmob() {
        record("loadAdmob");
        throw new IllegalStateException("no ad network in this host");
    }

    public static void showMoreApps(String address) {
        record("showMoreApps", address);
        throw new UnsupportedOperationException("no browser for " + address);
    }

    /** A message with a NUL inside, and a megabyte long. */
    public static void loadChartboost() {
        record("loadChartboost");
        throw new IllegalStateException("no second\0network " + "x".repeat(1 << 20));
    }

    // No loadApp, no isConnected, no loadAdcolony_Reward, no ShareImageJNI, no feedback activity.
}
