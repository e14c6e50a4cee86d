/*
 * Records the last stop signal in one flag that is polled later, alongside the game's own quit
 * request.
 */
#include "app/StopSignal.h"

#include <csignal>

#include "platform/app/App.h"

namespace tractor {

namespace {

volatile std::sig_atomic_t received = 0;

void on_signal(int sig) { received = sig; }

}  // namespace

void install_stop_signals() {
    struct sigaction sa {};
    sa.sa_handler = &on_signal;
    // Each signal returns to its default action once handled, so repeating it ends the process.
    sa.sa_flags = SA_RESETHAND;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

int stop_signal() { return received; }

bool stop_requested() { return received != 0 || engine::app::quit_requested(); }

void set_stop_signal(int sig) { received = sig; }

}  // namespace tractor
