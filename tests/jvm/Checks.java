/**
 * The JVM tests' checks: each failed one is printed with what it checked; finish() prints the
 * count and exits with 0 only when all passed.
 */
final class Checks {
    private static int failures = 0;
    private static int checks = 0;

    private Checks() {}

    static void check(boolean ok, String what) {
        ++checks;
        if (!ok) {
            ++failures;
            System.out.println("FAILED: " + what);
        }
    }

    static void finish() {
        System.out.println((checks - failures) + " passed, " + failures + " failed");
        System.exit(failures == 0 ? 0 : 1);
    }
}
