package com.ambervale.pancakemaker.jvm;

import java.net.URL;
import java.net.URLClassLoader;
import java.nio.file.Path;
import java.util.Arrays;

/**
 * Runs the game from a JVM. The app's classes are loaded through a class loader of their own, as
 * an APK's are; loading the host activity loads libpancake.so, which registers the two native
 * methods below. The game then runs headless on a native thread while this VM plays the host.
 *
 * <pre>java -Dpancake.library=build/libpancake.so -cp build/jvm/launcher \
 *     com.ambervale.pancakemaker.jvm.Launcher --app-classes build/jvm/app [game flags]</pre>
 */
public final class Launcher {
    public static final String HOST_CLASS = "com.ambervale.pancakemaker.AppActivity";

    private Launcher() {}

    private static native boolean startGame(String[] args);

    private static native int waitForGame();

    /** Loads the app's classes from a folder (or jar) and initialises the host activity. */
    public static ClassLoader loadApp(Path appClasses) throws ReflectiveOperationException {
        try {
            URL[] urls = {appClasses.toUri().toURL()};
            ClassLoader loader = new URLClassLoader(urls, Launcher.class.getClassLoader());
            Class.forName(HOST_CLASS, true, loader);
            return loader;
        } catch (java.net.MalformedURLException e) {
            throw new IllegalArgumentException(appClasses.toString(), e);
        }
    }

    /** Starts a headless run with the game's own flags; false when one is running already. */
    public static boolean start(String... gameArgs) {
        return startGame(gameArgs);
    }

    /** Waits for the run's loop to end; its exit code (0: a scenario passed). */
    public static int waitForEnd() {
        return waitForGame();
    }

    public static void main(String[] args) throws Exception {
        if (args.length < 2 || !args[0].equals("--app-classes")) {
            System.err.println("usage: Launcher --app-classes DIR [game flags: --scenario FILE, "
                    + "--no-gl, --seconds S, --trace FILE, ...]");
            System.exit(2);
        }
        loadApp(Path.of(args[1]));
        if (!start(Arrays.copyOfRange(args, 2, args.length))) System.exit(2);
        System.exit(waitForEnd());
    }
}
