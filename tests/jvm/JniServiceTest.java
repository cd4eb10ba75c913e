import java.io.IOException;
import java.io.InputStream;
import java.lang.reflect.Method;
import java.util.Arrays;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicInteger;

/**
 * The JNI call service under the VM's checks, driven from Java threads through a small native
 * helper (pancake.jniServiceHelper, bound to ServiceDriver): a class looked up for the first
 * time is loaded (the app's class loader runs, and static initialisers may) with no native lock
 * held, so another thread's call goes through meanwhile; and a service made over any number of
 * class paths stays within its local frames.
 */
public final class JniServiceTest {
    private static final String DRIVER = "ServiceDriver";
    private static final String LATE = "JniServiceTest$Late";

    /** Shared by the loader and the driver, whichever loader sees them. */
    public static final class Latches {
        public static final CountDownLatch entered = new CountDownLatch(1);
        public static final CountDownLatch released = new CountDownLatch(1);
        public static volatile boolean releasedInTime;
        public static final AtomicInteger touched = new AtomicInteger();
    }

    /** Looked up late, through the loader below. */
    public static final class Late {
        public static void ping() {}
    }

    /**
     * An app's class loader: it defines the driver itself (so the service takes it as the app's
     * loader), and asked for the late class it waits for another thread's call to the driver.
     */
    static final class WaitingLoader extends ClassLoader {
        WaitingLoader() {
            super(JniServiceTest.class.getClassLoader());
        }

        @Override
        protected Class<?> loadClass(String name, boolean resolve) throws ClassNotFoundException {
            if (name.equals(LATE)) {
                Latches.entered.countDown();
                try {
                    // Long enough for any machine; only a call held behind a lock runs out.
                    Latches.releasedInTime = Latches.released.await(30, TimeUnit.SECONDS);
                } catch (InterruptedException e) {
                    Thread.currentThread().interrupt();
                }
            }
            synchronized (getClassLoadingLock(name)) {
                if (!name.equals(DRIVER)) return super.loadClass(name, resolve);
                Class<?> defined = findLoadedClass(name);
                if (defined != null) return defined;
                try (InputStream in = getParent().getResourceAsStream(DRIVER + ".class")) {
                    byte[] bytes = in.readAllBytes();
                    return defineClass(name, bytes, 0, bytes.length);
                } catch (IOException e) {
                    throw new ClassNotFoundException(name, e);
                }
            }
        }
    }

    public static void main(String[] args) throws Exception {
        Class<?> driver = Class.forName(DRIVER, true, new WaitingLoader());
        Checks.check(driver.getClassLoader() instanceof WaitingLoader, "the driver has the app's loader");
        Method load = driver.getMethod("load", String[].class);
        Method call = driver.getMethod("call", String.class, String.class);

        // More class paths than a single local frame of the VM may hold (65,536 by default).
        String[] many = new String[70_000];
        Arrays.fill(many, DRIVER);
        load.invoke(null, (Object) many);
        Checks.check(call.invoke(null, DRIVER, "touch").equals(true) && Latches.touched.get() == 1,
                "a service over 70,000 class paths calls");

        load.invoke(null, (Object) new String[] {DRIVER});
        boolean[] lateCalled = {false};
        Thread late = new Thread(() -> {
            try {
                lateCalled[0] = call.invoke(null, LATE, "ping").equals(true);
            } catch (ReflectiveOperationException e) {
                Checks.check(false, "the late call threw " + e);
            }
        }, "late-lookup");
        late.start();
        Latches.entered.await();
        boolean driverCalled = call.invoke(null, DRIVER, "release").equals(true);
        late.join();
        Checks.check(driverCalled && lateCalled[0], "both calls went through");
        Checks.check(Latches.releasedInTime,
                "a call went through while the app's class loader looked a class up for another");

        Checks.finish();
    }

}
