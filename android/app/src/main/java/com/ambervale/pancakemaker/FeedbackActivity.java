// NOT BUILDABLE HERE: no Android SDK on these machines (see android/README.md).
package com.ambervale.pancakemaker;

import android.app.Activity;

/**
 * The feedback activity: it only ends the game (the library is already loaded by the host
 * activity in this process). Its layout and questions are the app's.
 */
public class FeedbackActivity extends Activity {
    /** Ends the game's frame loop (the application closes). */
    public static native void endGame();

    @Override
    public void onBackPressed() {
        endGame();
        super.onBackPressed();
    }
}
