#pragma once
// Every call the game makes on the ad manager, by the name of its operation
// (the name a scene's button binds to). The manager is made in the loading
// scene and lives for the whole run; a scene started on its own (a tool, a
// test) has none, and the call is then skipped with one error line, as is a
// name the manager has no operation for.
void ad_call(const char* op);
