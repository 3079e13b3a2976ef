/*
 * Checks the matrix that links inputs, one per row, to outputs, one per column: its initial
 * wiring, forward pass, edits, random mutation and JSON form. The With... methods return a new
 * connector and leave the one they are called on unchanged, so a test can compare both. Tests of
 * random behaviour copy the shared engine and repeat the expected draws on the copy, which makes
 * the order of draws part of what is checked.
 */
#include "foundation/NeuralNetworkConnector.h"

#include "foundation/Random.h"
#include "support/RandomDraws.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace
{

using Connections = NeuralNetworkConnector::Connections;

// The number of 1.0 weights in each row and in each column, all other weights being 0.0.
struct Wiring
{
    // Indexed by input; a 0 marks an input that is wired to nothing.
    std::vector<int> perRow;
    std::vector<int> perColumn;
};

// Counts the links of a fresh connector, and fails the calling test if a row has the wrong length
// or a weight is neither 0.0 nor 1.0.
Wiring CountWiring(NeuralNetworkConnector const& connector, std::size_t outputs)
{
    Wiring wiring{std::vector<int>(connector.connections_.size(), 0), std::vector<int>(outputs, 0)};
    for (std::size_t i = 0; i < connector.connections_.size(); ++i)
    {
        EXPECT_EQ(connector.connections_[i].size(), outputs);
        for (std::size_t j = 0; j < connector.connections_[i].size(); ++j)
        {
            double const weight = connector.connections_[i][j];
            EXPECT_TRUE(weight == 0.0 || weight == 1.0) << weight;
            wiring.perRow[i] += weight == 1.0;
            wiring.perColumn[j] += weight == 1.0;
        }
    }
    return wiring;
}

} // namespace

TEST(NeuralNetworkConnectorTest, NewConnectorsWireInputsOneToOne)
{
    // With equal sizes every input and every output has exactly one link, so the matrix is a
    // permutation.
    Wiring const square = CountWiring(NeuralNetworkConnector(3, 3), 3);
    EXPECT_EQ(square.perRow, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(square.perColumn, (std::vector<int>{1, 1, 1}));

    // The smaller side sets the number of links: 2 inputs and 5 outputs give 2 links and leave 3
    // outputs unwired.
    Wiring const wide = CountWiring(NeuralNetworkConnector(2, 5), 5);
    EXPECT_EQ(wide.perRow, (std::vector<int>{1, 1}));
    EXPECT_EQ(std::count(wide.perColumn.begin(), wide.perColumn.end(), 1), 2);
    EXPECT_EQ(std::count(wide.perColumn.begin(), wide.perColumn.end(), 0), 3);

    Wiring const tall = CountWiring(NeuralNetworkConnector(5, 2), 2);
    EXPECT_EQ(std::count(tall.perRow.begin(), tall.perRow.end(), 1), 2);
    EXPECT_EQ(tall.perColumn, (std::vector<int>{1, 1}));

    // The input list is shuffled before the output list, and the k-th of each are linked.
    Random::entropy_.seed(9);
    // Shuffling a copy leaves the shared engine at its seeded state for the connector built at the
    // end.
    std::mt19937 mirror = Random::entropy_;
    std::vector<unsigned long long> inputs = {0, 1, 2, 3, 4};
    std::vector<unsigned long long> outputs = {0, 1, 2};
    std::shuffle(inputs.begin(), inputs.end(), mirror);
    std::shuffle(outputs.begin(), outputs.end(), mirror);
    Connections expected(5, std::vector<double>(3, 0.0));
    // Stops at the shorter list, so 3 of the 5 inputs get a link and the other two rows stay zero.
    for (std::size_t k = 0; k < outputs.size(); ++k)
    {
        expected[inputs[k]][outputs[k]] = 1.0;
    }
    EXPECT_EQ(NeuralNetworkConnector(5, 3).connections_, expected);
}

TEST(NeuralNetworkConnectorTest, ConnectorsWithoutOutputsOrInputs)
{
    // The inputs survive as seven empty rows, so the input count is still known.
    auto const noOutputs = std::make_shared<NeuralNetworkConnector>(7, 0);
    EXPECT_EQ(noOutputs->connections_, Connections(7));
    EXPECT_EQ(noOutputs->GetInputCount(), 7u);
    EXPECT_EQ(noOutputs->GetOutputCount(), 0u);
    std::vector<double> outputs{1.0, 2.0};
    // There are no columns to add from, so the outputs keep their values.
    noOutputs->PassForward(std::vector<double>(7, 1.0), outputs);
    EXPECT_EQ(outputs, (std::vector<double>{1.0, 2.0}));
    EXPECT_EQ(NeuralNetworkConnector::Serialise(noOutputs).dump(), "[[],[],[],[],[],[],[]]");

    auto const noInputs = std::make_shared<NeuralNetworkConnector>(0, 4);
    EXPECT_TRUE(noInputs->connections_.empty());
    // The 4 is lost: without rows there is nothing to hold the number of columns.
    EXPECT_EQ(noInputs->GetOutputCount(), 0u);
    EXPECT_EQ(NeuralNetworkConnector::Serialise(noInputs).dump(), "[]");
    // Null gives the same text as a connector without inputs.
    EXPECT_EQ(NeuralNetworkConnector::Serialise(nullptr).dump(), "[]");
}

TEST(NeuralNetworkConnectorTest, PassForwardAddsIntoTheOverlapOfTheSizes)
{
    NeuralNetworkConnector const connector(Connections{{1.0, 2.0, 3.0}, {-1.0, 0.5, 0.0}});
    std::vector<double> outputs{10.0, 20.0, 30.0, 40.0};
    connector.PassForward({2.0, 4.0, 100.0}, outputs); // the third input has no row
    // Input 2 adds 2, 4 and 6, and input 4 adds -4, 2 and 0, on top of what the outputs held. The
    // fourth output has no column and stays 40.
    EXPECT_EQ(outputs, (std::vector<double>{10.0 + 2.0 - 4.0, 20.0 + 4.0 + 2.0, 30.0 + 6.0, 40.0}));

    // One input and one output use only the top left weight: 1 + 2 * 1 = 3.
    std::vector<double> shorter{1.0};
    connector.PassForward({2.0}, shorter);
    EXPECT_EQ(shorter, (std::vector<double>{3.0}));
}

// Sizes on both sides of the runs of four outputs the pass adds at a time, with more and fewer inputs and outputs
// than the matrix has rows and columns.
TEST(NeuralNetworkConnectorTest, PassForwardMatchesTheRowsBitForBit)
{
    for (std::size_t const rows : {0u, 1u, 3u, 7u})
    {
        for (std::size_t const columns : {0u, 1u, 2u, 3u, 4u, 5u, 7u, 9u})
        {
            Connections connections(rows, std::vector<double>(columns));
            for (std::size_t i = 0; i < rows; ++i)
            {
                for (std::size_t j = 0; j < columns; ++j)
                {
                    // Sines give weights of mixed sign with full mantissas, so a changed order of
                    // additions is likely to show in the last bits.
                    connections[i][j] = std::sin(static_cast<double>(1 + i * columns + j));
                }
            }
            NeuralNetworkConnector const connector{Connections(connections)};
            // Exact, one too many and one too few; with no rows the last case repeats zero instead
            // of wrapping below it.
            for (std::size_t const inputCount : {rows, rows + 1, rows == 0 ? 0 : rows - 1})
            {
                for (std::size_t const outputCount : {columns, columns + 2, columns == 0 ? 0 : columns - 1})
                {
                    std::vector<double> inputs;
                    for (std::size_t i = 0; i < inputCount; ++i)
                    {
                        inputs.push_back(0.3 - 0.7 * static_cast<double>(i));
                    }
                    std::vector<double> outputs;
                    for (std::size_t j = 0; j < outputCount; ++j)
                    {
                        // Outputs start at nonzero values because the pass adds to them.
                        outputs.push_back(0.1 * static_cast<double>(j) - 0.2);
                    }
                    std::vector<double> expected = outputs;
                    for (std::size_t i = 0; i < std::min(inputCount, rows); ++i)
                    {
                        for (std::size_t j = 0; j < std::min(columns, outputCount); ++j)
                        {
                            // Rows are added in input order. Floating-point addition is not
                            // associative, so another order could round differently.
                            expected[j] = inputs[i] * connections[i][j] + expected[j];
                        }
                    }
                    connector.PassForward(inputs, outputs);
                    for (std::size_t j = 0; j < outputCount; ++j)
                    {
                        // Comparing bits also tells 0.0 from -0.0, which == treats as equal.
                        EXPECT_EQ(std::bit_cast<std::uint64_t>(outputs[j]), std::bit_cast<std::uint64_t>(expected[j]))
                            << rows << "x" << columns << " from " << inputCount << " into " << outputCount;
                    }
                }
            }
        }
    }
}

// Only a matrix adopted from a caller can have rows of different lengths; each adds over its own length.
TEST(NeuralNetworkConnectorTest, UnevenRowsAddOverTheirOwnLengths)
{
    NeuralNetworkConnector const connector(Connections{{1.0, 2.0, 3.0}, {4.0}});
    EXPECT_FALSE(connector.Validate());
    std::vector<double> outputs{10.0, 20.0, 30.0};
    connector.PassForward({1.0, 2.0}, outputs);
    // Output 0 takes from both rows, 10 + 1 * 1 + 2 * 4 = 19; the others take only from the first
    // row, as the second ends after one weight.
    EXPECT_EQ(outputs, (std::vector<double>{10.0 + 1.0 + 8.0, 20.0 + 2.0, 30.0 + 3.0}));
    // Uneven rows have no packed form, which shows as a weight count of zero.
    EXPECT_EQ(connector.GetPacked().GetWeightCount(), 0u);
}

TEST(NeuralNetworkConnectorTest, InputsAddedAndRemovedClampTheirIndex)
{
    NeuralNetworkConnector const connector(Connections{{1.0, 2.0}, {3.0, 4.0}});
    EXPECT_EQ(connector.WithInputAdded(1)->connections_, (Connections{{1.0, 2.0}, {0.0, 0.0}, {3.0, 4.0}}));
    // An index past the end appends when adding, and takes the last row when removing.
    EXPECT_EQ(connector.WithInputAdded(9)->connections_, (Connections{{1.0, 2.0}, {3.0, 4.0}, {0.0, 0.0}}));
    EXPECT_EQ(connector.WithInputRemoved(0)->connections_, (Connections{{3.0, 4.0}}));
    EXPECT_EQ(connector.WithInputRemoved(9)->connections_, (Connections{{1.0, 2.0}}));
    EXPECT_EQ(connector.connections_, (Connections{{1.0, 2.0}, {3.0, 4.0}}));

    NeuralNetworkConnector const empty(Connections{});
    EXPECT_TRUE(empty.WithInputRemoved(0)->connections_.empty());
    // There is no row to copy a width from, so the added row is empty.
    EXPECT_EQ(empty.WithInputAdded(0)->connections_, (Connections{{}}));
}

TEST(NeuralNetworkConnectorTest, OutputsAddedAndRemovedInEveryRow)
{
    NeuralNetworkConnector const connector(Connections{{1.0, 2.0}, {3.0, 4.0}});
    EXPECT_EQ(connector.WithOutputAdded(1)->connections_, (Connections{{1.0, 0.0, 2.0}, {3.0, 0.0, 4.0}}));
    // An index past the end puts the new zero column last in every row.
    EXPECT_EQ(connector.WithOutputAdded(5)->connections_, (Connections{{1.0, 2.0, 0.0}, {3.0, 4.0, 0.0}}));
    EXPECT_EQ(connector.WithOutputRemoved(5)->connections_, (Connections{{1.0}, {3.0}}));

    NeuralNetworkConnector const single(Connections{{1.0}, {2.0}});
    // Removing the last column leaves the rows in place, so both inputs remain; another removal is
    // harmless, and adding a column starts again from one zero per row.
    auto const emptied = single.WithOutputRemoved(0);
    EXPECT_EQ(emptied->connections_, (Connections{{}, {}}));
    EXPECT_EQ(emptied->WithOutputRemoved(0)->connections_, (Connections{{}, {}}));
    EXPECT_EQ(emptied->WithOutputAdded(3)->connections_, (Connections{{0.0}, {0.0}}));
}

TEST(NeuralNetworkConnectorTest, MutatingOneWeightDrawsKindRowColumnThenNudge)
{
    NeuralNetworkConnector const connector(Connections{{0.0, 1.0, 0.0}, {1.0, 0.0, 0.0}, {0.0, 0.0, 1.0}});
    // A normal distribution can hold back the second value of a pair, and reseeding the engine
    // does not discard it. Such a leftover would be used as the nudge in place of a seeded draw.
    DrainKeptGaussian();
    // Find a seed whose first draw picks the one-weight mutation.
    std::uint32_t seed = 1;
    // The first kind has 90 of 100 parts of the weight, so the search ends after a few seeds.
    // Searching avoids relying on one library's mapping from seed to kind.
    for (;; ++seed)
    {
        std::mt19937 probe(seed);
        if (std::discrete_distribution<int>({90.0, 8.0, 2.0})(probe) == 0)
        {
            break;
        }
    }
    Random::entropy_.seed(seed);
    std::mt19937 reference = Random::entropy_;
    // The result is known already; the draw is repeated only to bring the reference engine to the
    // same place.
    std::discrete_distribution<int>({90.0, 8.0, 2.0})(reference);
    std::size_t const row = std::uniform_int_distribution<unsigned long long>(0, 2)(reference);
    std::size_t const column = std::uniform_int_distribution<unsigned long long>(0, 2)(reference);
    // Must follow the row and column draws, since each draw moves the engine on.
    double const nudge = std::normal_distribution<double>(0.0, 0.2)(reference);

    auto const mutated = connector.WithMutatedConnections();
    Connections expected = connector.connections_;
    expected[row][column] += nudge;
    EXPECT_EQ(mutated->connections_, expected);
    // Equal engines show that the mutation drew exactly these four values and nothing more.
    EXPECT_EQ(Random::entropy_, reference);
}

TEST(NeuralNetworkConnectorTest, MutationsKeepTheShape)
{
    // Many calls reach all three kinds; a shuffle keeps every row's weights.
    NeuralNetworkConnector const connector(7, 7);
    // By the weights 90, 8 and 2, about 270, 24 and 6 calls fall to the three kinds. Each starts
    // from the same connector, so changes do not build up.
    for (int i = 0; i < 300; ++i)
    {
        auto const mutated = connector.WithMutatedConnections();
        ASSERT_EQ(mutated->GetInputCount(), 7u);
        ASSERT_TRUE(mutated->Validate());
        ASSERT_EQ(mutated->GetOutputCount(), 7u);
    }
    NeuralNetworkConnector const empty(Connections{});
    // Two inputs without outputs: there are rows to pick but no weight to change, and the result
    // must equal the original.
    NeuralNetworkConnector const emptyRows(Connections{{}, {}});
    for (int i = 0; i < 100; ++i)
    {
        EXPECT_TRUE(empty.WithMutatedConnections()->connections_.empty());
        EXPECT_EQ(emptyRows.WithMutatedConnections()->connections_, emptyRows.connections_);
    }
}

TEST(NeuralNetworkConnectorTest, DeserialiseReadsBackWhatSerialiseWrote)
{
    auto const connector = std::make_shared<NeuralNetworkConnector>(Connections{{0.5, -1.25}, {3.0, 0.0}});
    // Whole weights are written as 3.0 and not 3, which matters because reading refuses integers.
    EXPECT_EQ(NeuralNetworkConnector::Serialise(connector).dump(), "[[0.5,-1.25],[3.0,0.0]]");
    auto const read = NeuralNetworkConnector::Deserialise(NeuralNetworkConnector::Serialise(connector));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->connections_, connector->connections_);

    // Empty rows are kept, so a connector with two inputs and no outputs survives the round trip.
    auto const noOutputs = NeuralNetworkConnector::Deserialise(nlohmann::json::parse("[[],[]]"));
    ASSERT_TRUE(noOutputs);
    EXPECT_EQ(noOutputs->connections_, Connections(2));

    // An object, integer weights, a single level and uneven rows each give a null result instead
    // of an exception.
    for (char const* text : {R"({"a": 1.0})", R"([[1, 0]])", R"([1.0, 0.0])", R"([[1.0, 0.0], [1.0]])"})
    {
        EXPECT_FALSE(NeuralNetworkConnector::Deserialise(nlohmann::json::parse(text))) << text;
    }
}
