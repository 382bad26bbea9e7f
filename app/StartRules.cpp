/*
 * Clamps a stored profile index to the list's range, else -1.
 */
#include "app/StartRules.h"

int ProfileIndexToSelect(int storedIndex, int profileCount) {
    return storedIndex >= 0 && storedIndex < profileCount ? storedIndex : -1;
}
