/*
 * Fixes the JSON document a genome is written to, from a null pointer and a genome without alleles
 * up to a full text compared character by character, where a change of key, order or number form
 * fails the test.
 */
#include "GenomeTestSupport.h"

#include "genetics/genes/GenePigment.h"

#include <gtest/gtest.h>

using namespace GenomeTesting;

namespace
{

TEST(GenomeDocumentTest, EmptyPointerGivesAnEmptyObject)
{
    EXPECT_EQ(Genome::Serialise(nullptr).dump(), "{}");
}

TEST(GenomeDocumentTest, GenomeFromAnEmptyGeneListHasOnePairWithoutAlleles)
{
    // Even with no genes the genome gets one pair, and its two chromosomes share the same range.
    nlohmann::json const document = Genome::Serialise(std::make_shared<Genome>(std::vector<std::shared_ptr<Gene>>{}));

    EXPECT_EQ(document.at("GeneMutations"), 0u);
    EXPECT_EQ(document.at("ChromosomeMutations"), 0u);
    ASSERT_EQ(document.at("Chromosomes").size(), 1u);
    nlohmann::json const& pair = document.at("Chromosomes").at(0);
    EXPECT_EQ(pair.at("Alleles"), nlohmann::json::array());
    EXPECT_EQ(pair.at("ARange"), pair.at("BRange"));
    EXPECT_TRUE(pair.at("ARange").at("First").is_number_unsigned());
}

// Keys sorted in byte order at every level, unsigned counters and loci without a fraction, whole doubles with one,
// small and large doubles with a two-digit exponent; a shared gene written under both alleles, a missing one as "".
TEST(GenomeDocumentTest, DocumentTextHasTheExactKeysOrderAndNumberForms)
{
    auto const shared = std::make_shared<GenePigment>(0.25, 0.25, 0.25, 0.25, 50.0);
    // The arguments come back as a, r, g, b and dominance, so 0.00001 is b and is written as
    // 1e-05.
    auto const onlyB = std::make_shared<GenePigment>(1.0, 0.0, 0.5, 0.00001, 1e15);
    std::vector<ChromosomePair> pairs;
    // Locus 5 is listed before 4, but the map sorts them, so 4 is written first. The range 7 to 3
    // runs backwards and must keep its ends as given, and 4000000000 is too large for a signed
    // 32-bit integer.
    pairs.emplace_back(Zoan::Range<unsigned>{7, 3}, Zoan::Range<unsigned>{2, 4000000000u},
                       std::map<unsigned, Alleles>{{5, {nullptr, onlyB}}, {4, Homozygous(shared)}});
    auto const genome = std::make_shared<Genome>(std::move(pairs), 3, 12);

    std::string const sharedText = R"({"a":0.25,"b":0.25,"dominance":50.0,"g":0.25,"r":0.25})";
    std::string const expected =
        R"({"ChromosomeMutations":12,"Chromosomes":[{"ARange":{"First":7,"Last":3},"Alleles":[)"
        R"({"GeneA":)" +
        sharedText + R"(,"GeneB":)" + sharedText +
        R"(,"Locus":4,"NameA":"GenePigment","NameB":"GenePigment"},)"
        R"({"GeneA":{},"GeneB":{"a":1.0,"b":1e-05,"dominance":1e+15,"g":0.5,"r":0.0},)"
        R"("Locus":5,"NameA":"","NameB":"GenePigment"}],"BRange":{"First":2,"Last":4000000000}}],"GeneMutations":3})";
    EXPECT_EQ(Genome::Serialise(genome).dump(), expected);
}

} // namespace
