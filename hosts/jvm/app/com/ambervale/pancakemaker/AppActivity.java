package com.ambervale.pancakemaker;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import java.util.function.BiConsumer;

/**
 * The host activity as a JVM stands in for it: every static method the game calls, at its exact
 * signature, and the game's entry points. Each call is recorded; ads answer as a phone's would,
 * from a thread of the host's, and the answer is in before the method returns, so that a run
 * under the game's virtual clock is repeatable.
 */
public final class AppActivity {
    static {
        loadLibrary();
    }

    private static final List<List<String>> calls = Collections.synchronizedList(new ArrayList<>());
    private static volatile boolean closeAppAfterAd;

    /** What isConnected answers. */
    public static volatile boolean online = Boolean.getBoolean("pancake.online");
    /** Whether an interstitial is ready when the game asks. */
    public static volatile boolean adAvailable = true;
    /** Runs on every call, on the caller's thread, after it is recorded (method, arguments). */
    public static volatile BiConsumer<String, List<String>> hook;

    private AppActivity() {}

    /** Loads libpancake.so: from the path in "pancake.library", else from java.library.path. */
    static synchronized void loadLibrary() {
        String path = System.getProperty("pancake.library");
        if (path != null) {
            System.load(java.nio.file.Path.of(path).toAbsolutePath().toString());
        } else {
            System.loadLibrary("pancake");
        }
    }

    // The game's entry points.
    public static native void myCppFunction();
    public static native void myInternetMessage();
    public static native void AvailAd();
    public static native void NotAvailAd();
    public static native void ShowBannerAd();
    public static native void HideBannerAd();
    public static native void initGameViaNative();

    /** Every call so far, each as the method name followed by its arguments. */
    public static List<List<String>> calls() {
        synchronized (calls) {
            return new ArrayList<>(calls);
        }
    }

    public static void clearCalls() {
        calls.clear();
    }

    private static void record(String method, String... args) {
        List<String> call = new ArrayList<>();
        call.add(method);
        call.addAll(Arrays.asList(args));
        calls.add(Collections.unmodifiableList(call));
        BiConsumer<String, List<String>> h = hook;
        if (h != null) h.accept(method, Arrays.asList(args));
    }

    private static void answerFromHostThread(Runnable answer) {
        Thread t = new Thread(answer, "host-answer");
        t.start();
        try {
            t.join();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    // The host's methods the game calls.
    public static void hideAd() {
        record("hideAd");
    }

    public static void showAd() {
        record("showAd");
    }

    public static void isAvailAd() {
        record("isAvailAd");
        answerFromHostThread(adAvailable ? AppActivity::AvailAd : AppActivity::NotAvailAd);
    }

    public static void loadAdmob() {
        record("loadAdmob");
        if (closeAppAfterAd) answerFromHostThread(FeedbackActivity::endGame);
    }

    public static void loadChartboost() {
        record("loadChartboost");
    }

    public static void loadAdcolony_Reward() {
        record("loadAdcolony_Reward");
        answerFromHostThread(AppActivity::myCppFunction);
    }

    public static void setValueForCheckScreen(String value) {
        record("setValueForCheckScreen", value);
        closeAppAfterAd = "closeApp".equals(value);
    }

    public static void showMoreApps(String address) {
        record("showMoreApps", address);
    }

    public static void ShareImageJNI() {
        record("ShareImageJNI");
    }

    public static void loadApp(String adAppId, String unit1, String unit2, String unit3,
            String secondAppId, String secondSignature) {
        record("loadApp", adAppId, unit1, unit2, unit3, secondAppId, secondSignature);
    }

    public static boolean isConnected() {
        record("isConnected");
        return online;
    }
}
