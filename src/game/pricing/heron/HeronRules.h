#pragma once

/// The cheque and the prize's whole dollars together must come to 7000 to 8000.
struct HeronVerdict {
    int total = 0;

    bool won() const { return total >= 7000 && total <= 8000; }
};

inline HeronVerdict judgeHeron(int cheque, float price)
{
    return {cheque + static_cast<int>(price)};
}
