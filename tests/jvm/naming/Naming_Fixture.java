package odd_pkg.naming;

/**
 * Native methods whose names need the escapes of the native-method naming rule. The package is
 * plain ASCII so that no build step depends on the locale for file names.
 */
public class Naming_Fixture {
    public static native void under_score();
    public static native void café();
    public static native void 日本();
    public static native void $dollar();
    public native void plain9();
}
