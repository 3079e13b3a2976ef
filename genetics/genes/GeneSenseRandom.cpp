/*
 * Turns a list of noise sources into a heritable sense gene and keeps that list as long as the
 * input side of its neural network. A fresh gene draws its parts as one bundle, which passes
 * through a private constructor into the sharing constructor, where the mutations are registered.
 * Those mutations edit the records in place. Expressing and copying both hand on a duplicate of
 * the records, so a later mutation here leaves the other holders' records as they were.
 */
#include "genetics/genes/GeneSenseRandom.h"

#include "foundation/Random.h"

#include <algorithm>
#include <cassert>

namespace
{

SenseRandom::FilteredRandom CreateFilteredRandom()
{
    // The Gaussian draw has no limits of its own, so the clamp enforces the beta range: 1.04
    // becomes 1.0 and -0.02 becomes 0.0.
    double const beta = std::clamp(Random::Gaussian<double>(0.5, 0.1), 0.0, 1.0);
    return {-1.0, 1.0, beta};
}

} // namespace

GeneSenseRandom::GeneSenseRandom(unsigned inputCount, unsigned outputCount)
    : GeneSenseRandom(DrawFreshParts(inputCount, outputCount))
{
}

GeneSenseRandom::GeneSenseRandom(std::shared_ptr<NeuralNetwork> const& network,
                                 std::shared_ptr<NeuralNetworkConnector> const& outputConnections,
                                 std::vector<SenseRandom::FilteredRandom>&& filteredRandoms, double dominance)
    : GeneSenseBase(network, outputConnections, dominance), filteredRandoms_(std::move(filteredRandoms))
{
    // The callbacks capture this, so each gene must register its own; Copy therefore goes through
    // this constructor instead of duplicating the object member by member.
    AddMutations();
}

GeneSenseRandom::GeneSenseRandom(FreshParts&& parts)
    : GeneSenseRandom(parts.objects.network, parts.objects.outputConnections, std::move(parts.filteredRandoms),
                      parts.dominance)
{
}

// Named locals fix the order of the random draws: dominance, records, then network and connector.
// Written as arguments of one call they could be evaluated in any order, and one random sequence
// could yield different genes.
GeneSenseRandom::FreshParts GeneSenseRandom::DrawFreshParts(unsigned inputCount, unsigned outputCount)
{
    double const dominance = Random::Number<double>(0.0, 100.0);
    std::vector<SenseRandom::FilteredRandom> filteredRandoms = CreateRandomFilteredRandoms(inputCount);
    SharedObjects objects = CreateSharedObjects(0, inputCount, outputCount);
    return {dominance, std::move(filteredRandoms), std::move(objects)};
}

std::shared_ptr<Gene> GeneSenseRandom::Generate(unsigned brainWidth)
{
    unsigned const inputCount = Random::Number<unsigned>(1, 3);
    return std::make_shared<GeneSenseRandom>(inputCount, brainWidth);
}

std::vector<SenseRandom::FilteredRandom> GeneSenseRandom::CreateRandomFilteredRandoms(unsigned count)
{
    std::vector<SenseRandom::FilteredRandom> filteredRandoms;
    filteredRandoms.reserve(count);
    for (unsigned i = 0; i < count; ++i)
    {
        filteredRandoms.push_back(CreateFilteredRandom());
    }
    return filteredRandoms;
}

std::string GeneSenseRandom::GetName() const
{
    return "GeneSenseRandom";
}

nlohmann::json GeneSenseRandom::Serialise() const
{
    nlohmann::json json = SerialiseCommon();
    nlohmann::json records = nlohmann::json::array();
    for (SenseRandom::FilteredRandom const& filteredRandom : filteredRandoms_)
    {
        records.push_back(SenseRandom::FilteredRandom::Serialise(filteredRandom));
    }
    json[KEY_RAND_ARRAY] = std::move(records);
    return json;
}

void GeneSenseRandom::ExpressGene(Swimmer& swimmer, Phenotype& phenotype) const
{
    assert(ValidateInputs(filteredRandoms_.size()));
    std::vector<SenseRandom::FilteredRandom> filteredRandoms = filteredRandoms_;
    AddToPhenotype(std::make_shared<SenseRandom>(network_, outputConnections_, swimmer, std::move(filteredRandoms)),
                   phenotype);
}

std::shared_ptr<Gene> GeneSenseRandom::Copy() const
{
    std::vector<SenseRandom::FilteredRandom> filteredRandoms = filteredRandoms_;
    return std::make_shared<GeneSenseRandom>(network_, outputConnections_, std::move(filteredRandoms), dominance_);
}

bool GeneSenseRandom::Validate() const
{
    // all_of is true for an empty list, so the count check has to come from ValidateInputs. A NaN
    // beta fails both comparisons and makes the gene invalid.
    return ValidateInputs(filteredRandoms_.size()) && std::all_of(filteredRandoms_.begin(), filteredRandoms_.end(),
                                                                  [](SenseRandom::FilteredRandom const& record)
                                                                  { return record.beta >= 0.0 && record.beta <= 1.0; });
}

void GeneSenseRandom::AddMutations()
{
    AddMutation(BASE_WEIGHT, [this]() { NudgeRecord(); });
    AddMutation(5.0, [this]() { ShuffleRecords(filteredRandoms_); });
    AddMutation(33.0, [this]() { SwapRecords(filteredRandoms_); });
    // The callbacks apply the column change to the records at the same index, which keeps record i
    // paired with input i. On insertion an index equal to the size appends; on removal it must be
    // below the size.
    AddColumnInsertedAndRemovedMutations(
        50.0,
        [this](unsigned index) { filteredRandoms_.insert(filteredRandoms_.begin() + index, CreateFilteredRandom()); },
        50.0, [this](unsigned index) { filteredRandoms_.erase(filteredRandoms_.begin() + index); });
}

void GeneSenseRandom::NudgeRecord()
{
    if (filteredRandoms_.empty())
    {
        return;
    }
    SenseRandom::FilteredRandom& record = filteredRandoms_[PickRecord(filteredRandoms_.size())];
    double const min = Nudged(record.min);
    double const max = Nudged(record.max);
    double const beta = Nudged(record.beta);
    // Only beta is limited, so min may end up above max; a beta nudged from 0.95 to 1.03 is stored
    // as 1.0.
    record = {min, max, std::clamp(beta, 0.0, 1.0)};
}
