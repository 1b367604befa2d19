#pragma once

#include <gtest/gtest.h>

#include <string>

// Names each row of a table of cases after its own name member.
struct RowName
{
    template <typename Row> std::string operator()(const ::testing::TestParamInfo<Row> &row) const
    {
        return std::string(row.param.name);
    }
};
