#include "app/StopSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <thread>

#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/MainQueue.h"

namespace {

volatile std::sig_atomic_t caughtSignal = 0;
int wakeFds[2] = {-1, -1};

// Only what is safe in a signal handler: note the signal and wake the watcher.
void onSignal(int signal) {
    caughtSignal = signal;
    char byte = static_cast<char>(signal);
    (void)!::write(wakeFds[1], &byte, 1);
}

// Ends the run on the main thread: the frame loops stop at the director's end, and a wait on the
// network ends with the transfers.
void stopOnMainThread() {
    eng::MainQueue::instance().post([] {
        eng::Director::getInstance()->end();
        eng::HttpClient::instance().shutdown();
    });
}

}  // namespace

void StopSignals::install() {
    if (::pipe2(wakeFds, O_CLOEXEC) != 0) return;
    eng::MainQueue::instance();  // built here, so it outlives the watcher's post
    std::thread([] {
        char byte;
        while (::read(wakeFds[0], &byte, 1) < 0) {
        }
        stopOnMainThread();
    }).detach();
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_RESTART;  // a second signal finds the default again
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int StopSignals::exitStatus(int code) {
    return caughtSignal ? 128 + caughtSignal : code;
}
