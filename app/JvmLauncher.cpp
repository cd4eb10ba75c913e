#include "app/JvmLauncher.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/GameStart.h"
#include "app/JniLibrary.h"
#include "platform/jni/JniExceptions.h"
#include "platform/jni/JniLocalFrame.h"
#include "platform/jni/JniText.h"
#include "platform/jni/JniVm.h"

namespace {
std::mutex runMutex;
// Never destroyed: a VM that exits while the game runs must not abort on a joinable thread.
std::thread& gameThread = *new std::thread();
// From startGame until the run's thread is done: a second start is refused all that time, also
// while another thread waits for the run (and holds its thread).
bool launched = false;
int exitCode = 0;

// "pancake --headless" and the words; false (the reason on stderr) when a word holds a NUL,
// which would cut it short as a C string.
bool readArguments(JNIEnv* env, jobjectArray array, std::vector<std::string>& out) {
    out = {"pancake", "--headless"};
    jsize count = array ? env->GetArrayLength(array) : 0;
    for (jsize i = 0; i < count; ++i) {
        platform::JniLocalFrame frame(env, 2);
        auto text = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        if (platform::JniExceptions::clear(env) || !text) continue;
        auto word = platform::JniText::readWord(env, text);
        if (!word) {
            std::fprintf(stderr, "pancake: argument %d holds a NUL character\n", int(i) + 1);
            return false;
        }
        out.push_back(std::move(*word));
    }
    return true;
}

void runGame(std::vector<std::string> words) {
    platform::JniVm::attachCurrentThread("pancake-game");
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    StartHost host;
    host.calls = JniLibrary::hostCalls();
    host.keepsProcess = true;
    int code = GameStart::run(int(argv.size()), argv.data(), host);
    platform::JniVm::detachCurrentThread();
    std::lock_guard<std::mutex> lock(runMutex);
    exitCode = code;
    launched = false;
}

// Launcher.startGame(String[] args): false when a game is already running or an argument holds
// a NUL (the reason goes to stderr). Wrong flags show in the exit code (2).
jboolean JNICALL startGame(JNIEnv* env, jclass, jobjectArray array) {
    std::vector<std::string> words;
    if (!readArguments(env, array, words)) return JNI_FALSE;
    std::lock_guard<std::mutex> lock(runMutex);
    if (launched) {
        std::fprintf(stderr, "pancake: a game is already running in this VM\n");
        return JNI_FALSE;
    }
    // The thread of a run that ended and was never waited for.
    if (gameThread.joinable()) gameThread.join();
    launched = true;
    exitCode = 0;
    gameThread = std::thread(runGame, std::move(words));
    return JNI_TRUE;
}

// Launcher.waitForGame(): the run's exit code once its loop has ended; -1 when none was started.
jint JNICALL waitForGame(JNIEnv*, jclass) {
    std::thread running;
    {
        std::lock_guard<std::mutex> lock(runMutex);
        if (!gameThread.joinable()) return -1;
        // The handle is moved out so that the join happens without the lock: runGame needs the
        // same lock to store its code, and joining under it would deadlock.
        running = std::move(gameThread);
    }
    running.join();
    std::lock_guard<std::mutex> lock(runMutex);
    return exitCode;
}
}  // namespace

void JvmLauncher::registerNatives(JNIEnv* env) {
    platform::JniLocalFrame frame(env, 4);
    jclass launcher = env->FindClass(kClassPath);
    if (platform::JniExceptions::clear(env) || !launcher) return;
    const JNINativeMethod methods[] = {
        {const_cast<char*>("startGame"), const_cast<char*>("([Ljava/lang/String;)Z"),
         reinterpret_cast<void*>(&startGame)},
        {const_cast<char*>("waitForGame"), const_cast<char*>("()I"),
         reinterpret_cast<void*>(&waitForGame)},
    };
    if (env->RegisterNatives(launcher, methods, 2) != JNI_OK) platform::JniExceptions::clear(env);
}
