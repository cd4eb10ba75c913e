// NOT BUILDABLE HERE: no Android SDK on these machines, and SDL's activity
// (org.libsdl.app.SDLActivity) comes from SDL2's source tree (see android/README.md).
package com.ambervale.pancakemaker;

import android.util.Log;

import org.libsdl.app.SDLActivity;

/**
 * The host activity. SDL's activity loads the libraries named below (which runs the game's
 * JNI_OnLoad with this app's class loader), then calls SDL_main of the last one on its own
 * thread; the game calls the static methods below on that thread. None may block for long: the
 * game's frame waits for it, so anything that touches views goes through runOnUiThread. The game
 * is told what happened through the native entry points, from any thread.
 *
 * <p>Each static method is a logged placeholder where the app's ad, store, sharing and
 * connectivity code goes (docs/android.md says what each must do).
 */
public class AppActivity extends SDLActivity {
    private static final String TAG = "pancake-host";

    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "pancake"};
    }

    // The game's entry points (libpancake.so).
    public static native void myCppFunction();
    public static native void myInternetMessage();
    public static native void AvailAd();
    public static native void NotAvailAd();
    public static native void ShowBannerAd();
    public static native void HideBannerAd();
    public static native void initGameViaNative();

    // The static methods the game calls.
    public static void hideAd() {
        Log.i(TAG, "hideAd: hide the network banner here, then call HideBannerAd()");
    }

    public static void showAd() {
        Log.i(TAG, "showAd: show the network banner here, then call ShowBannerAd()");
    }

    public static void isAvailAd() {
        Log.i(TAG, "isAvailAd: answer AvailAd() or NotAvailAd() once the interstitial is known");
    }

    public static void loadAdmob() {
        Log.i(TAG, "loadAdmob: show the first network's interstitial here; after "
                + "setValueForCheckScreen(\"closeApp\") close the app once it is dismissed");
    }

    public static void loadChartboost() {
        Log.i(TAG, "loadChartboost: show the second network's interstitial here");
    }

    public static void loadAdcolony_Reward() {
        Log.i(TAG, "loadAdcolony_Reward: play the rewarded video here; call myCppFunction() when "
                + "it was watched, myInternetMessage() when none can be shown");
    }

    public static void setValueForCheckScreen(String value) {
        Log.i(TAG, "setValueForCheckScreen: " + value);
    }

    public static void showMoreApps(String address) {
        Log.i(TAG, "showMoreApps: open " + address + " here (an Intent.ACTION_VIEW on the UI thread)");
    }

    public static void ShareImageJNI() {
        Log.i(TAG, "ShareImageJNI: share RenderedImage.jpg from getFilesDir() here");
    }

    public static void loadApp(String adAppId, String unit1, String unit2, String unit3,
            String secondAppId, String secondSignature) {
        // The ids are the ad networks' settings: never log them in full.
        Log.i(TAG, "loadApp: start the ad networks here with the six values");
    }

    public static boolean isConnected() {
        Log.i(TAG, "isConnected: ask the ConnectivityManager here; offline until then");
        return false;
    }
}
