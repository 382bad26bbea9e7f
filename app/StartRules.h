#pragma once

// The entry of the profile list to select for a stored index: the index itself when the list
// has such an entry, otherwise -1 (no entry selected).
int ProfileIndexToSelect(int storedIndex, int profileCount);
