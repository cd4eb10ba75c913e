/*
 * Lets Java code start a game run and collect its exit code. startGame turns the Java strings into
 * a parsed command line and hands it to a new thread, and waitForGame takes that thread over,
 * joins it and returns the code that runGame stored. The thread handle and the exit code are
 * shared under one mutex. A joinable handle means a run that nobody has collected yet, and
 * startGame refuses while there is one.
 */
#include "app/JvmLauncher.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameRunner.h"
#include "app/JniLibrary.h"
#include "platform/jni/JniExceptions.h"
#include "platform/jni/JniLocalFrame.h"
#include "platform/jni/JniVm.h"
#include "platform/jni/Utf16.h"

namespace {
std::mutex runMutex;
// Never destroyed: a VM that exits while the game runs must not abort on a joinable thread.
std::thread& gameThread = *new std::thread();
int exitCode = 0;

std::vector<std::string> readArguments(JNIEnv* env, jobjectArray array) {
    // The first word stands where argv holds the program name, so the Java arguments begin at
    // index 1.
    std::vector<std::string> out{"pancake"};
    jsize count = array ? env->GetArrayLength(array) : 0;
    for (jsize i = 0; i < count; ++i) {
        // A frame for each element releases its local reference at the end of the pass, so a long
        // array does not pile them up.
        platform::JniLocalFrame frame(env, 2);
        auto text = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        if (platform::JniExceptions::clear(env) || !text) continue;
        jsize length = env->GetStringLength(text);
        std::u16string units(size_t(length), u'\0');
        env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
        out.push_back(platform::Utf16::toUtf8(units));
    }
    return out;
}

void runGame(CommandLine cl) {
    platform::JniVm::attachCurrentThread("pancake-game");
    int code = GameRunner::run(cl);
    platform::JniVm::detachCurrentThread();
    std::lock_guard<std::mutex> lock(runMutex);
    exitCode = code;
}

// Launcher.startGame(String[] args): false when a game is already running or the arguments are
// wrong (the reason goes to stderr).
jboolean JNICALL startGame(JNIEnv* env, jclass, jobjectArray array) {
    std::vector<std::string> words = readArguments(env, array);
    std::vector<char*> argv;
    // The pointers reach into the strings of words, which must stay alive and unchanged during the
    // parse.
    for (auto& w : words) argv.push_back(w.data());
    CommandLine cl = CommandLine::parse(int(argv.size()), argv.data());
    if (!cl.error.empty()) {
        std::fprintf(stderr, "pancake: %s\n", cl.error.c_str());
        return JNI_FALSE;
    }
    cl.headless = true;
    cl.game.hostCalls = JniLibrary::hostCalls();
    cl.game.freshProcessState = false;
    std::lock_guard<std::mutex> lock(runMutex);
    // A run that has ended but was not waited for is still joinable, and assigning over a joinable
    // std::thread would end the process.
    if (gameThread.joinable()) return JNI_FALSE;
    exitCode = 0;
    gameThread = std::thread(runGame, std::move(cl));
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
