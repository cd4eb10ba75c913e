package com.ambervale.pancakemaker;

/** The feedback activity's side of the game: it only ends the game. */
public final class FeedbackActivity {
    static {
        AppActivity.loadLibrary();
    }

    private FeedbackActivity() {}

    /** Ends the game's frame loop (the application closes). */
    public static native void endGame();
}
