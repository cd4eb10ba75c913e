import java.io.IOException;
import java.lang.reflect.Method;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.CyclicBarrier;
import java.util.function.BiConsumer;
import java.util.regex.Pattern;

import com.ambervale.pancakemaker.jvm.Launcher;

/**
 * The game's library inside a real VM: the host's classes come through a class loader of their
 * own, the game runs on its native thread, and the host answers from threads of its own.
 *
 * <p>Modes: "host" (the JVM host's classes: operations, text, threads, many calls, the reward
 * and exit journeys), "broken" (a host that gets every method wrong) and "nohost" (the library
 * loaded with no host class at all). Properties: pancake.library, pancake.appClasses,
 * pancake.scenarios, pancake.out.
 */
public final class BridgeTest {
    private static final int THREADS = 8;
    private static final String[] BURST_ENTRIES = {"AvailAd", "NotAvailAd", "ShowBannerAd",
        "HideBannerAd", "myCppFunction", "myInternetMessage", "initGameViaNative"};
    private static final int ROUNDS = 20 * BURST_ENTRIES.length;
    private static final int BURSTS = 2;

    private static final Path scenarios = Path.of(System.getProperty("pancake.scenarios"));
    private static final Path out = Path.of(System.getProperty("pancake.out"));

    public static void main(String[] args) throws Exception {
        Files.createDirectories(out);
        switch (args.length == 1 ? args[0] : "") {
            case "host" -> hostRuns();
            case "broken" -> brokenHostRun();
            case "nohost" -> noHostRun();
            default -> {
                System.err.println("usage: BridgeTest host|broken|nohost");
                System.exit(2);
            }
        }
        Checks.finish();
    }


    private static Path run(String scenario) {
        Path trace = out.resolve("jvm-" + scenario + "-trace.jsonl");
        boolean started = Launcher.start("--no-gl", "--scenario",
                scenarios.resolve(scenario + ".txt").toString(), "--trace", trace.toString());
        Checks.check(started, scenario + ": the game starts");
        Checks.check(Launcher.waitForEnd() == 0, scenario + ": the scenario passes");
        return trace;
    }

    private static List<String> traceLines(Path trace, String containing) throws IOException {
        List<String> lines = new ArrayList<>();
        for (String line : Files.readAllLines(trace, StandardCharsets.UTF_8))
            if (line.contains(containing)) lines.add(line);
        return lines;
    }

    @SuppressWarnings("unchecked")
    private static List<List<String>> calls(Class<?> host) throws ReflectiveOperationException {
        return (List<List<String>>) host.getMethod("calls").invoke(null);
    }

    private static long count(List<List<String>> calls, String method) {
        return calls.stream().filter(c -> c.get(0).equals(method)).count();
    }

    // ---- the JVM host

    private static void hostRuns() throws Exception {
        ClassLoader app = Launcher.loadApp(Path.of(System.getProperty("pancake.appClasses")));
        Class<?> host = Class.forName(Launcher.HOST_CLASS, true, app);
        Checks.check(host.getClassLoader() == app && BridgeTest.class.getClassLoader() != app,
                "the host's classes have a loader of their own");
        Burst burst = new Burst(host);
        host.getField("hook").set(null, burst);

        // The host asks for the ad configuration before the game is up.
        host.getMethod("initGameViaNative").invoke(null);
        Path trace = run("host_calls");
        List<List<String>> calls = calls(host);
        checkConfiguration(calls);
        checkOperations(calls);
        checkBurstEffects(calls, trace);
        Checks.check(burst.callerThread.equals("pancake-game"), "the game calls from its own attached "
                + "thread: " + burst.callerThread);
        Checks.check(count(calls, "showMoreApps") >= 10000 && count(calls, "isConnected") >= 10000,
                "20,000 calls reached the host");

        Checks.check(traceLines(trace, "\"ev\":\"host\"").size() == calls.size(),
                "the trace records every call the host got: " + calls.size());

        host.getMethod("clearCalls").invoke(null);
        run("reward");
        Checks.check(count(calls(host), "loadAdcolony_Reward") == 1, "reward: one video asked for");

        secondStartIsRefused(host);
        Checks.check(!Launcher.start("--no-gl", "--scenario", "no\0such.txt"),
                "an argument with a NUL inside is refused, not cut short");

        host.getMethod("clearCalls").invoke(null);
        run("exit");
        List<List<String>> exit = calls(host);
        int closeApp = exit.indexOf(List.of("setValueForCheckScreen", "closeApp"));
        int loadAdmob = exit.lastIndexOf(List.of("loadAdmob"));
        Checks.check(exit.contains(List.of("isAvailAd")), "exit: the title asked for an ad");
        Checks.check(closeApp >= 0 && loadAdmob > closeApp, "exit: closeApp, then the interstitial");
        Checks.check(Thread.getAllStackTraces().keySet().stream()
                .noneMatch(t -> t.getName().equals("pancake-game")),
                "the game's thread left the VM when it ended");
    }

    // While a game runs and another thread waits for it (holding the run's thread), a second
    // start is refused.
    private static void secondStartIsRefused(Class<?> host) throws Exception {
        Thread waiter = Thread.currentThread();
        List<Boolean> secondStarted = new ArrayList<>();
        host.getField("hook").set(null, (BiConsumer<String, List<String>>) (method, args) -> {
            if (!args.equals(List.of("https://second.example/start"))) return;
            while (Arrays.stream(waiter.getStackTrace())
                    .noneMatch(f -> f.getMethodName().equals("waitForGame"))) {
                Thread.onSpinWait();
            }
            secondStarted.add(Launcher.start("--no-gl", "--seconds", "1"));
        });
        Path trace = out.resolve("jvm-second_start-trace.jsonl");
        Checks.check(Launcher.start("--no-gl", "--scenario",
                scenarios.resolve("second_start.txt").toString(), "--trace", trace.toString()),
                "second_start: the game starts");
        int first = Launcher.waitForEnd();
        int second = Launcher.waitForEnd();  // a second game, had one been let in
        host.getField("hook").set(null, null);
        Checks.check(first == 0, "second_start: the scenario passes");
        Checks.check(secondStarted.equals(List.of(false)) && second == -1,
                "a second start is refused: " + secondStarted + ", " + second);
    }

    // The first loadApp answers the call made before the game started: the six settings, each
    // in the shape its ad network gives it.
    private static void checkConfiguration(List<List<String>> calls) {
        int burst = calls.indexOf(List.of("showMoreApps", "https://burst.example/on"));
        List<String> first = calls.subList(0, Math.max(burst, 0)).stream()
                .filter(c -> c.get(0).equals("loadApp")).findFirst().orElse(List.of());
        Checks.check(first.size() == 7, "loadApp came for the call made before start");
        if (first.size() != 7) return;
        String[] shapes = {"[a-z]+-app-pub-\\d{16}~\\d{10}", "[a-z]+-app-pub-\\d{16}/\\d{10}",
            "[a-z]+-app-pub-\\d{16}/\\d{10}", "[a-z]+-app-pub-\\d{16}/\\d{10}", "[0-9a-f]{24}",
            "[0-9a-f]{40}"};
        for (int i = 0; i < shapes.length; ++i) {
            String value = first.get(i + 1);
            Checks.check(Pattern.matches(shapes[i], value), "loadApp value " + (i + 1) + ": " + value);
            if (i < 4) Checks.check(value.length() == 38, "loadApp value " + (i + 1) + " has 38 characters");
        }
        Checks.check(!first.get(2).equals(first.get(3)) && !first.get(3).equals(first.get(4)),
                "three different ad units");
    }

    private static void checkOperations(List<List<String>> calls) {
        int begin = calls.indexOf(List.of("showMoreApps", "https://ops.example/begin"));
        int end = calls.indexOf(List.of("showMoreApps", "https://ops.example/end"));
        Checks.check(begin >= 0 && end > begin, "the operations ran");
        if (begin < 0 || end <= begin) return;
        List<List<String>> expected = List.of(List.of("hideAd"), List.of("showAd"),
                List.of("isAvailAd"), List.of("loadAdmob"), List.of("loadChartboost"),
                List.of("loadAdcolony_Reward"),
                List.of("setValueForCheckScreen", "stay in the game"),
                List.of("showMoreApps", "https://example.org/パンケーキ?topping=🍓&chef=Zoë"),
                List.of("ShareImageJNI"), List.of("isConnected"),
                List.of("loadApp", "日本", "🥞🥞", "a/b", "", "ü", "x y"));
        List<List<String>> seen = calls.subList(begin + 1, end);
        Checks.check(seen.equals(expected), "every operation reached the host as sent: " + seen);
        List<String> cjk = List.of("showMoreApps", "https://例え.jp/漢字 🥞");
        long text = calls.stream().filter(c -> c.equals(cjk)).count();
        Checks.check(text == 10000, "CJK and emoji kept over 10,000 calls: " + text);
    }

    private static void checkBurstEffects(List<List<String>> calls, Path trace) throws IOException {
        long perEntry = (long) BURSTS * THREADS * (ROUNDS / BURST_ENTRIES.length);
        long boxes = traceLines(trace, "\"ev\":\"msgbox\"").stream()
                .filter(l -> l.contains("No Ad to show")).count();
        Checks.check(boxes == perEntry, "a message box for each myInternetMessage: " + boxes);
        // One before start, one from the operations, one for each initGameViaNative of the bursts.
        Checks.check(count(calls, "loadApp") == perEntry + 2, "loadApp for each initGameViaNative: "
                + count(calls, "loadApp"));
    }

    /** The host's hook: the .../on and .../off markers start the threads, .../join waits. */
    private static final class Burst implements BiConsumer<String, List<String>> {
        private final Method[] entries = new Method[BURST_ENTRIES.length];
        private final Method avail, notAvail, hideBanner, showBanner;
        private final List<Thread> threads = new ArrayList<>();
        volatile String callerThread = "";

        Burst(Class<?> host) throws NoSuchMethodException {
            for (int i = 0; i < entries.length; ++i) entries[i] = host.getMethod(BURST_ENTRIES[i]);
            avail = host.getMethod("AvailAd");
            notAvail = host.getMethod("NotAvailAd");
            hideBanner = host.getMethod("HideBannerAd");
            showBanner = host.getMethod("ShowBannerAd");
        }

        @Override
        public void accept(String method, List<String> args) {
            if (!method.equals("showMoreApps") || args.isEmpty()) return;
            callerThread = Thread.currentThread().getName();
            switch (args.get(0)) {
                case "https://burst.example/on" -> start(avail, hideBanner);
                case "https://burst.example/off" -> start(notAvail, showBanner);
                case "https://burst.example/join" -> join();
                default -> {}
            }
        }

        private void start(Method lastFlag, Method lastBanner) {
            CyclicBarrier barrier = new CyclicBarrier(THREADS);
            for (int t = 0; t < THREADS; ++t) {
                int offset = t;
                Thread thread = new Thread(() -> {
                    try {
                        for (int i = 0; i < ROUNDS; ++i)
                            entries[(i + offset) % entries.length].invoke(null);
                        barrier.await();
                        lastFlag.invoke(null);
                        lastBanner.invoke(null);
                    } catch (Exception e) {
                        Checks.check(false, "an entry point threw " + e);
                    }
                }, "host-burst-" + t);
                threads.add(thread);
                thread.start();
            }
        }

        private void join() {
            for (Thread t : threads) {
                try {
                    t.join();
                } catch (InterruptedException e) {
                    Thread.currentThread().interrupt();
                }
            }
            threads.clear();
        }
    }

    // ---- a host that gets it wrong, and none at all

    private static void brokenHostRun() throws Exception {
        ClassLoader app = Launcher.loadApp(Path.of(System.getProperty("pancake.appClasses")));
        Class<?> host = Class.forName(Launcher.HOST_CLASS, true, app);
        Path trace = run("broken_host");
        List<List<String>> calls = calls(host);
        Checks.check(count(calls, "hideAd") == 0 && count(calls, "showAd") == 0
                && count(calls, "isAvailAd") == 0, "methods of the wrong kind are never called");
        Checks.check(count(calls, "loadAdmob") >= 1000, "a throwing method is called each time");
        List<String> logs = traceLines(trace, "\"ev\":\"log\"");
        Checks.check(logs.stream().anyMatch(l -> l.contains("loadAdmob threw java.lang.IllegalStateException")),
                "the exception is logged");
        long missing = logs.stream().filter(l -> l.contains("no static method hideAd()V")).count();
        Checks.check(missing == 1, "a missing method is logged once: " + missing);
        Checks.check(logs.stream().anyMatch(l -> l.contains("no static method isConnected()Z")),
                "the missing connectivity method is logged");
        List<String> long_ = logs.stream().filter(l -> l.contains("loadChartboost threw")).toList();
        Checks.check(long_.size() == 100, "each throw of a long message is logged: " + long_.size());
        Checks.check(long_.stream().allMatch(l -> l.contains("no second\\\\0network xxx")
                && l.contains("(1048627 bytes)") && l.length() < 5000),
                "a long message is logged with its NUL and cut after a few kB: "
                        + (long_.isEmpty() ? "" : long_.get(0).substring(0, Math.min(200, long_.get(0).length()))));
        Checks.check(logs.stream().anyMatch(l -> l.contains(
                "no class com/ambervale/pancakemaker/FeedbackActivity while loading")),
                "the class missing at load is logged");
    }

    private static void noHostRun() throws Exception {
        System.load(System.getProperty("pancake.library"));
        Path trace = run("no_host");
        Checks.check(traceLines(trace, "\"ev\":\"log\"").stream()
                .anyMatch(l -> l.contains("no class com/ambervale/pancakemaker/AppActivity")),
                "the missing class is logged");
    }
}
