// What only this OS user may use: the folder of the request channel's sockets,
// and the peers on them. The channels trust whatever they find there (a
// socket that answers "the case is open", a server that takes macros), so a
// folder another user made, or could slip a socket into, is never used, and a
// peer that runs as another user is never listened to.
#pragma once

#include <string>

namespace lintara {

// Makes the folder (mode 0700) when it is missing. True when it is a real
// folder (not a symbolic link) owned by this user, with no access for group or
// others, in a folder that no other user can rename it out of; otherwise
// false, with the reason in problem.
bool UsePrivateFolder(const std::string &path, std::string &problem);

// Whether the process at the other end of a connected Unix socket runs as this user.
bool PeerIsSameUser(int socketFD);

} // namespace lintara
