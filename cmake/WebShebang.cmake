# Makes a node link runnable as a program (cmake -DFILE=... -P this file), so
# scripts that start the game run it as they run the desktop executable.
file(READ ${FILE} text)
string(FIND "${text}" "#!" at)
if(NOT at EQUAL 0)
  file(WRITE ${FILE} "#!/usr/bin/env -S node --no-experimental-fetch --experimental-wasm-return-call\n${text}")
endif()
file(CHMOD ${FILE} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
