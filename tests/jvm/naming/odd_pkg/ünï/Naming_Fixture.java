package odd_pkg.ünï;

/** Native methods whose names need every escape of the native-method naming rule. */
public class Naming_Fixture {
    public static native void under_score();
    public static native void café();
    public static native void 日本();
    public static native void $dollar();
    public native void plain9();
}
