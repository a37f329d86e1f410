#pragma once
// One level of an upgrade track: what it costs and the value the track has while it is the last
// bought level. UpgradeJson is the form a track's list takes in remote JSON:
//     {"data":[{"price":0,"yield":10},{"price":50,"yield":11}]}
// TestSo is a plain holder of a list, for tools.
#include <vector>

#include "platform/json/reader.h"
#include "platform/json/writer.h"

template <typename T>
struct Product {
    int price = 0;
    T yield{};

    void read(cv::json::Reader& r) {
        r.member("price", price);
        r.member("yield", yield);
    }
    void write(cv::json::Writer& w) const {
        w.member("price", price);
        w.member("yield", yield);
    }

    friend bool operator==(const Product&, const Product&) = default;
};

template <typename T>
struct UpgradeJson {
    std::vector<Product<T>> data;

    void read(cv::json::Reader& r) { r.member("data", data); }
    void write(cv::json::Writer& w) const { w.member("data", data); }
};

template <typename T>
struct TestSo {
    std::vector<Product<T>> Products;
};
