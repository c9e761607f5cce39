// Anchors the game library; the game code lives in the subsystem folders.
