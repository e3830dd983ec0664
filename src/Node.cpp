/*
 * Keeps one class-wide grid of cells and spreads a linked mark across it. init() creates the nodes
 * and wires their neighbour pointers; the other methods follow those pointers or look cells up
 * through getNode(). findLinked() floods outward from a starting node, while linkToClosest() ties
 * a separate node to cells that are already linked, so it needs some linked cells to have an
 * effect. Linked marks stay in the shared nodes until clear() drops them.
 */
#include "Node.h"

#include <cstddef>
#include <deque>

namespace {
// The nodes themselves, for the whole run (a deque keeps their addresses).
std::deque<Node>& storage() {
    static std::deque<Node> nodes;
    return nodes;
}
} // namespace

void Node::init(int w, int h) {
    // On a later call w and h are ignored: the grid keeps its first size and its node addresses.
    if (!st.all.empty()) {
        clear();
        return;
    }
    st.w = w;
    st.h = h;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            Node* n = &storage().emplace_back();
            n->X = x;
            n->Y = y;
            st.all.push_back(n);
        }
    // This needs a second pass, because the nodes to the right and below do not exist yet while
    // the grid is being filled.
    for (Node* n : st.all) {
        const int x = static_cast<int>(n->X), y = static_cast<int>(n->Y);
        n->up = getNode(x, y - 1);
        n->down = getNode(x, y + 1);
        n->left = getNode(x - 1, y);
        n->right = getNode(x + 1, y);
    }
}

Node* Node::getNode(int X, int Y) {
    if (X < 0 || Y < 0 || X >= st.w || Y >= st.h) return nullptr;
    // Columns are stored one after another, so with h = 5 the cell (2, 3) is at 2 * 5 + 3 = 13.
    return st.all[static_cast<std::size_t>(X * st.h + Y)];
}

void Node::clear() {
    for (Node* n : st.all) {
        n->module = nullptr;
        n->linked = false;
        n->flag = false;
        n->distance = 0;
        n->distanceL = 0;
    }
}

void Node::unflagAll() {
    for (Node* n : st.all)
        n->flag = false;
}

int Node::neibCode() const {
    int code = 0;
    if (right && right->linked) code += 1;
    if (up && up->linked) code += 2;
    if (left && left->linked) code += 4;
    if (down && down->linked) code += 8;
    return code;
}

// The visited mark ends the recursion, so flags left by an earlier fill block this one until
// unflagAll() or clear() has run.
void Node::findLinked() {
    linked = true;
    flag = true;
    for (Node* n : {up, down, left, right}) {
        if (!n || n->flag) continue;
        if (n->module || n->linked) {
            n->linked = true;
            n->findLinked();
        }
    }
}

namespace {
bool isLinked(Node* n) {
    return n && n->linked;
}
} // namespace

void Node::linkToClosest() {
    const int x = static_cast<int>(X), y = static_cast<int>(Y);
    // The diagonal neighbours first: one extra cell joins them.
    if (isLinked(getNode(x - 1, y - 1))) {
        linked = true;
        if (up) up->linked = true;
        return;
    }
    if (isLinked(getNode(x - 1, y + 1))) {
        linked = true;
        if (left) left->linked = true;
        return;
    }
    if (isLinked(getNode(x + 1, y - 1))) {
        linked = true;
        if (up) up->linked = true;
        return;
    }
    if (isLinked(getNode(x + 1, y + 1))) {
        linked = true;
        if (right) right->linked = true;
        return;
    }
    // Rings of growing size; the first linked node found is joined by a straight walk, first
    // along the row toward its column, then along the column toward its row.
    for (int d = 2; d <= 8; ++d)
        for (int j = 0; j <= d; ++j) {
            const int cand[4][2] = {
                {x - (d - j), y + j}, {x + (d - j), y + j}, {x - (d - j), y - j}, {x + (d - j), y - j}};
            for (const auto& c : cand) {
                Node* target = getNode(c[0], c[1]);
                if (!isLinked(target)) continue;
                int cx = x, cy = y;
                // The target is already linked, so the walk stops just before it: from (2, 1) to
                // (4, 2) it marks (2, 1), (3, 1) and (4, 1).
                while (cx != c[0]) {
                    getNode(cx, cy)->linked = true;
                    cx += c[0] > cx ? 1 : -1;
                }
                while (cy != c[1]) {
                    getNode(cx, cy)->linked = true;
                    cy += c[1] > cy ? 1 : -1;
                }
                return;
            }
        }
}
