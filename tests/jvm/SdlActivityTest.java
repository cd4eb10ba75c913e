import java.awt.image.BufferedImage;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.function.BiConsumer;

import javax.imageio.ImageIO;

import com.ambervale.pancakemaker.jvm.Launcher;

/**
 * The game started as SDL's Java activity starts it on a phone: the app's classes come through
 * a class loader of their own (loading the host activity loads libpancake.so), then a native
 * method opens the library, looks SDL_main up by name and calls it on SDL's thread with the
 * activity's arguments. The game runs in a real window and plays tests/jvm/scenarios/
 * sdl_activity.txt while this VM is the host.
 *
 * <p>Properties: pancake.library, pancake.appClasses, pancake.helper (the native call),
 * pancake.scenarios, pancake.out. Exits 77 (skipped) without a display.
 */
public final class SdlActivityTest {
    private static final String FEEDBACK_CLASS = "com.ambervale.pancakemaker.FeedbackActivity";
    private static final String GAME_THREAD = "SDLThread";


    /** As SDL's activity declares it. */
    static native int nativeRunMain(String library, String function, Object arguments);

    public static void main(String[] args) throws Exception {
        if (System.getenv("DISPLAY") == null && System.getenv("WAYLAND_DISPLAY") == null) {
            System.out.println("no display: skipped");
            System.exit(77);
        }
        Path out = Path.of(System.getProperty("pancake.out"));
        Files.createDirectories(out);
        String library = Path.of(System.getProperty("pancake.library")).toAbsolutePath().toString();
        System.load(Path.of(System.getProperty("pancake.helper")).toAbsolutePath().toString());

        ClassLoader app = Launcher.loadApp(Path.of(System.getProperty("pancake.appClasses")));
        Class<?> host = Class.forName(Launcher.HOST_CLASS, true, app);
        Class<?> feedback = Class.forName(FEEDBACK_CLASS, true, app);
        List<String> threads = Collections.synchronizedList(new ArrayList<>());
        List<Integer> secondStarts = Collections.synchronizedList(new ArrayList<>());
        host.getField("hook").set(null, (BiConsumer<String, List<String>>) (method, callArgs) -> {
            threads.add(Thread.currentThread().getName());
            String marker = method.equals("showMoreApps") ? callArgs.get(0) : "";
            switch (marker) {
                case "https://sdl.example/init" -> fromHostThread(host, "initGameViaNative");
                case "https://sdl.example/second" -> secondStarts.addAll(secondStarts(library));
                case "https://sdl.example/end" -> fromHostThread(feedback, "endGame");
                default -> {}
            }
        });

        Path scenario = Path.of(System.getProperty("pancake.scenarios"), "sdl_activity.txt");
        Path trace = out.resolve("jvm-sdl_activity-trace.jsonl");
        String[] activityArgs = {"--window", "--scenario", scenario.toString(), "--trace",
            trace.toString()};
        int[] status = {-2};
        Thread sdl = new Thread(() -> status[0] = nativeRunMain(library, "SDL_main", activityArgs),
                GAME_THREAD);
        sdl.start();
        sdl.join();

        Checks.check(status[0] == 0, "SDL_main played the scenario to its end: " + status[0]);
        List<List<String>> calls = calls(host);
        Checks.check(!calls.isEmpty() && calls.get(0).equals(List.of("hideAd")),
                "the title's first call came first: " + (calls.isEmpty() ? "" : calls.get(0)));
        int init = calls.indexOf(List.of("showMoreApps", "https://sdl.example/init"));
        int second = calls.indexOf(List.of("showMoreApps", "https://sdl.example/second"));
        List<List<String>> between = init >= 0 && second > init ? calls.subList(init + 1, second)
                : List.of();
        Checks.check(between.stream().anyMatch(c -> c.get(0).equals("loadApp") && c.size() == 7),
                "initGameViaNative was answered with loadApp: " + between);
        Checks.check(calls.contains(List.of("showAd")), "the first level showed the banner");
        Checks.check(!threads.isEmpty() && threads.stream().allMatch(GAME_THREAD::equals),
                "every host call came on the game's thread: " + Collections.frequency(threads,
                        GAME_THREAD) + " of " + threads.size());
        Checks.check(secondStarts.equals(List.of(4, 4)),
                "a second start while SDL_main runs is refused: " + secondStarts);

        List<String> lines = Files.readAllLines(trace, StandardCharsets.UTF_8);
        long hostEvents = lines.stream().filter(l -> l.contains("\"ev\":\"host\"")).count();
        Checks.check(hostEvents == calls.size(), "the trace records every host call: " + hostEvents
                + " of " + calls.size());
        Checks.check(lines.stream().anyMatch(l -> l.contains("\"ev\":\"scene\",\"name\":\"Pancake_Level1\"")),
                "the first level opened");
        Checks.check(lines.get(lines.size() - 1).contains("\"ev\":\"end\""), "the run ended");

        BufferedImage shot = ImageIO.read(out.resolve("sdl-activity-level1.png").toFile());
        Checks.check(shot != null && shot.getWidth() > 0 && distinctColours(shot) > 100,
                "the window showed the level");

        Checks.finish();
    }


    @SuppressWarnings("unchecked")
    private static List<List<String>> calls(Class<?> host) throws ReflectiveOperationException {
        return (List<List<String>>) host.getMethod("calls").invoke(null);
    }

    /** An entry point called as a host calls it: from a thread of its own. */
    private static void fromHostThread(Class<?> cls, String entry) {
        Thread t = new Thread(() -> {
            try {
                cls.getMethod(entry).invoke(null);
            } catch (ReflectiveOperationException e) {
                Checks.check(false, entry + " threw " + e);
            }
        }, "host-" + entry);
        t.start();
        try {
            t.join();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    /** SDL_main again from another thread, and the desktop launcher: both exit codes. */
    private static List<Integer> secondStarts(String library) {
        List<Integer> codes = new ArrayList<>();
        Thread again = new Thread(() -> codes.add(nativeRunMain(library, "SDL_main",
                new String[] {"--no-gl", "--seconds", "1"})), "second-sdl");
        again.start();
        try {
            again.join();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
        codes.add(Launcher.start("--no-gl", "--seconds", "1") ? Launcher.waitForEnd() : -1);
        return codes;
    }

    private static int distinctColours(BufferedImage image) {
        java.util.Set<Integer> colours = new java.util.HashSet<>();
        for (int y = 0; y < image.getHeight(); y += 7)
            for (int x = 0; x < image.getWidth(); x += 7) colours.add(image.getRGB(x, y));
        return colours.size();
    }
}
