#pragma once
// Application services: random integers, links, quitting.
#include <cstdint>
#include <string>

namespace engine::app {

// Uniform integer in [min, max_exclusive).
int random_range(int min, int max_exclusive);
void seed(uint64_t s);
// Opens an http or https link in the system browser without a shell; other
// links are refused with a log line. Returns whether it was handed over.
bool open_url(const std::string& url);
// Whether a link would be accepted (http/https, no control characters).
bool is_safe_url(const std::string& url);
void quit();
bool quit_requested();
// Clears the quit flag (a test or a new run in the same process).
void reset_quit();
// Headless runs and tests replace the browser opener (records instead);
// nullptr restores the browser. The opener returns whether it took the link.
void set_url_opener(bool (*opener)(const std::string&));
// The platform's own opener, the one nullptr restores: xdg-open on the
// desktop; the browser backend installs the page's.
void set_system_url_opener(bool (*opener)(const std::string&));
// The headless run's opener: the link goes to the log ("open link URL"),
// no browser starts.
bool log_link(const std::string& url);

}  // namespace engine::app
