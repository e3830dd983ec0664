#pragma once
// One cell of the ship's link grid: 9 columns by 5 rows of 50-unit cells. The grid decides how
// the modules of a ship are connected (which cells carry a link picture), where the engines go
// and which modules carry the wings (see Ship::rebuildLinks).
//
// The grid is class-wide and made once, on first use; later uses only clear it. Nodes are never
// freed, so a node pointer stays valid for the whole run. getNode answers null outside the grid,
// and every neighbour beyond the edge is null: nothing here throws.
#include "engine/system/State.h"

#include <vector>

namespace gameObjects {
class Module;
}

class Node {
  public:
    double X = 0; // column 0..8, left to right
    double Y = 0; // row 0..4, top to bottom
    gameObjects::Module* module = nullptr;
    bool flag = false;   // visited mark of the flood fill
    bool linked = false; // part of the connected structure
    int distance = 0;    // sort keys
    int distanceL = 0;
    Node* up = nullptr;
    Node* down = nullptr;
    Node* left = nullptr;
    Node* right = nullptr;

    static constexpr int W = 9;
    static constexpr int H = 5;

    struct State {
        State() {}
        std::vector<Node*> all; // creation order: column by column, top to bottom; kept for the run
        int w = 0, h = 0;
    };
    static inline State st;
    static inline auto& all = st.all;

    // Makes the grid of w by h nodes once (later calls only clear it).
    static void init(int w = W, int h = H);
    // The node of a cell, or null outside the grid (or before init).
    static Node* getNode(int X, int Y);
    // Every node unlinked, empty and unvisited.
    static void clear();
    // A new run finds the grid cleared (the grid itself is the same in every run).
    static void reset() { clear(); }
    VELLORUM_STATE(Node)
    static void unflagAll();

    // +1 right neighbour linked, +2 upper linked, +4 left linked, +8 lower linked.
    int neibCode() const;
    // Flood fill: marks this node linked and visited and continues into every neighbour (up,
    // down, left, right) not yet visited that holds a module or is linked.
    void findLinked();
    // Joins this node to the linked structure by the shortest rule that applies; see Ship.
    void linkToClosest();

    bool holdsModule() const { return module != nullptr; }
};
