import java.nio.file.Path;

/**
 * The native side of tests/jvm/native/JniServiceNative.cpp, defined by JniServiceTest's own class
 * loader: the service it makes takes that loader as the app's and asks it for classes later.
 */
public final class ServiceDriver {
    static {
        System.load(Path.of(System.getProperty("pancake.jniServiceHelper")).toAbsolutePath()
                .toString());
    }

    private ServiceDriver() {}

    /** A new call service that resolves these classes (slash-separated paths) now. */
    public static native void load(String[] classPaths);

    /** The class's static ()V method through the service; false when it could not call it. */
    public static native boolean call(String classPath, String method);

    /** Counts the calls that reached it. */
    public static void touch() {
        JniServiceTest.Latches.touched.incrementAndGet();
    }

    /** Lets the class loader's wait end. */
    public static void release() {
        JniServiceTest.Latches.released.countDown();
    }
}
