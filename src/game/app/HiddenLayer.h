#pragma once

/// A layer of the screen chain that hides every widget built so far. The banks under it hold what screens show only
/// when they need it, and what shared widgets copy their looks from.
template <class Binding>
class HiddenLayer : public Binding {
public:
    HiddenLayer()
    {
        for (const auto& child : this->children())
            child->setVisible(false);
    }
};
