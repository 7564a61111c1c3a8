// Kit-private: a Fenwick tree, the sums of the first n values of a list in logarithmic time
// as values change, and the position that a running sum reaches.
#pragma once

#include <cstddef>
#include <vector>

namespace BPrivate {

class PrefixSums {
public:
    // The values value(0) to value(count - 1).
    template <typename Value> void Assign(size_t count, Value value) {
        fTree.assign(count + 1, 0);
        for (size_t i = 1; i <= count; i++) {
            fTree[i] += value(i - 1);
            const size_t parent = i + (i & -i);
            if (parent <= count)
                fTree[parent] += fTree[i];
        }
    }

    size_t Count() const { return fTree.empty() ? 0 : fTree.size() - 1; }

    void Add(size_t index, double delta) {
        for (size_t i = index + 1; i < fTree.size(); i += i & -i)
            fTree[i] += delta;
    }

    // The sum of the values before index.
    double Before(size_t index) const {
        double sum = 0;
        for (size_t i = index; i > 0; i -= i & -i)
            sum += fTree[i];
        return sum;
    }

    double Total() const { return Before(Count()); }

    // The index whose value's span [Before(index), Before(index + 1)) holds sum, for values
    // that are not negative; Count() when sum is at or past the total.
    size_t IndexAt(double sum) const {
        size_t index = 0;
        size_t step = 1;
        while (step * 2 <= Count())
            step *= 2;
        for (; step > 0; step /= 2) {
            if (index + step <= Count() && fTree[index + step] <= sum) {
                index += step;
                sum -= fTree[index];
            }
        }
        return index;
    }

private:
    std::vector<double> fTree;
};

} // namespace BPrivate
