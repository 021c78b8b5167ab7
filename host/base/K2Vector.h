#pragma once
#include <vector>

// The host's growable array.
template <class T>
class K2Vector : public std::vector<T> {
public:
    using std::vector<T>::vector;
};
