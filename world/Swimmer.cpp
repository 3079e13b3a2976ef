/*
 * Runs a swimmer's life from birth to death. Construction sizes the brain's value vector, copies
 * the weights a tick needs into one block and reports the birth up the mother links. A tick with
 * health left sends that one vector from the senses through the brain to the effectors, then pays
 * their summed cost, healing and base metabolism out of energy_; what remains decides between
 * laying an egg, living on and starving. Mother links own their target, so a dead ancestor's
 * object survives until its descendants' ticks relink past it.
 */
#include "world/Swimmer.h"

#include "foundation/Geometry.h"
#include "foundation/NeuralNetwork.h"
#include "foundation/Prefetch.h"
#include "foundation/Random.h"
#include "foundation/Utility.h"
#include "genetics/Genome.h"
#include "world/Egg.h"
#include "world/EntityContainerInterface.h"
#include "world/MeatChunk.h"
#include "world/Property.h"
#include "world/UniverseParameters.h"
#include "world/organs/Effector.h"
#include "world/organs/Sense.h"

#include <QPainter>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <span>
#include <string>

namespace
{
constexpr double TWO_PI = 2.0 * std::numbers::pi;
// Every chunk carries exactly this much, so a remainder below it goes into no chunk: 0.3 energy
// makes 7 chunks holding 0.28.
constexpr double MEAT_CHUNK_ENERGY = 0.04;
constexpr double EGG_ENERGY = 0.1;
// Three times the energy of an egg, so a parent still has more than 0.2 after laying.
constexpr double EGG_LAYING_THRESHOLD = 0.3;
constexpr double MAX_HEALTH = 100.0;
// At this rate healing from 0 to 100 would take 2000 ticks and cost 0.001 energy in total.
constexpr double HEAL_PER_TICK = 0.05;
constexpr double ENERGY_PER_HEALTH = 0.00001;
// The part of an organ object its tick reads.
constexpr std::size_t ORGAN_PREFETCH_BYTES = 256;

// Energy / 0.04 as a chunk count; clamped first, since converting a value outside the int range (or a NaN) is
// undefined.
int MeatChunkCount(double energy)
{
    double const chunks = energy / MEAT_CHUNK_ENERGY;
    // Written as a negation so that NaN, for which every comparison is false, also ends up as 0
    // chunks.
    if (!(chunks > 0.0))
    {
        return 0;
    }
    // The conversion truncates: 0.1 energy gives 2.5 and so 2 chunks.
    return static_cast<int>(std::min(chunks, static_cast<double>(std::numeric_limits<int>::max())));
}

// The header must leave a <ul> open, since the closing tag is added here. Organs are dereferenced
// unchecked, so the list may not hold an empty pointer.
template <typename Organ>
std::string DescribeOrgans(std::string_view header, std::vector<std::shared_ptr<Organ>> const& organs)
{
    std::string text{header};
    for (auto const& organ : organs)
    {
        text += "<li>";
        text += organ->GetName();
        text += ": ";
        text += organ->GetDescription();
        text += "</li>";
    }
    text += "</ul>";
    return text;
}

std::uint32_t SumOfCounts(std::map<std::uint32_t, std::uint32_t> const& counts)
{
    std::uint32_t sum = 0;
    for (auto const& [relativeGeneration, count] : counts)
    {
        sum += count;
    }
    return sum;
}
} // namespace

// Members are initialised in the order the class declares them, mother_ first. That is why
// generation_ can be taken from the member mother_ after the parameter was moved from: a mother of
// generation 3 gives 4, no mother gives 0.
Swimmer::Swimmer(double energy, Transform const& transform, std::shared_ptr<Genome> genome, Phenotype const& phenotype,
                 std::shared_ptr<Swimmer>&& mother)
    : Entity(transform, RADIUS, phenotype.colour, energy, 0.0), mother_(std::move(mother)),
      baseMetabolism_(phenotype.baseMetabolism), health_(MAX_HEALTH), senses_(phenotype.senses),
      effectors_(phenotype.effectors), generation_(mother_ ? mother_->generation_ + 1 : 0), genome_(std::move(genome)),
      brain_(phenotype.brain), eggsLaid_(0)
{
    // Without a brain, or with one that has no layers, the vector stays empty, and HasWorkingBrain
    // takes that as the sign to skip sensing and acting.
    if (brain_ && !brain_->layers_.empty())
    {
        brainValues_.assign(brain_->layers_.front().size(), 0.0);
    }
    PackTickWeights();
    if (mother_)
    {
        mother_->DescendantBorn(static_cast<std::uint32_t>(generation_));
    }
}

// The organs built during expression only store the reference to the swimmer under construction.
Swimmer::Swimmer(double energy, Transform const& transform, std::shared_ptr<Genome> genome,
                 std::shared_ptr<Swimmer>&& mother)
    : Swimmer(energy, transform, genome, genome->GetPhenoType(*this), std::move(mother))
{
}

// The typed empty pointer selects the constructor that takes a mother, which then sets generation
// 0 and registers no birth.
Swimmer::Swimmer(double energy, Transform const& transform, std::shared_ptr<Genome> genome)
    : Swimmer(energy, transform, std::move(genome), std::shared_ptr<Swimmer>{})
{
}

// Runs when the last owner lets go, which can be long after terminated_ was set. The generation
// passed is absolute, so the death lands under the same key as the birth even if mother_ was
// relinked: for a swimmer of generation 5, an ancestor of generation 3 uses key 2 both times.
Swimmer::~Swimmer()
{
    if (mother_)
    {
        mother_->DescendantDied(static_cast<std::uint32_t>(generation_));
    }
}

std::string_view Swimmer::GetName() const
{
    return "Swimmer";
}

std::string_view Swimmer::GetDescription() const
{
    return "<p>A Swimmer is made up of a few important parts.</p><ul><li>It has senses, which are the only source of "
           "information a swimmer has about the simulation.</li><li>It has effectors, which are the only way a "
           "swimmer can do anything within the simulation.</li><li>It has a brain in the form of a neural network, "
           "which is responsible for converting the input from the senses into actions performed by the "
           "effectors.</li><li>And finally it has a genome, this contains all of the information required to create "
           "the brain, the senses and the effectors.</li></ul>";
}

// Damage taken since the last tick is judged before anything else, so a dying swimmer no longer
// senses, heals or lays. All costs of the tick are summed first and paid in one step, after the
// effectors have acted.
void Swimmer::TickImpl(EntityContainerInterface& container, UniverseParameters const& parameters)
{
    // Dropping a terminated mother releases this swimmer's share in her, so that dead ancestors
    // are not kept in memory by living descendants. The link becomes empty when no living ancestor
    // is left.
    if (mother_ && mother_->terminated_)
    {
        mother_ = FindClosestLivingAncestor();
    }

    if (health_ <= 0.0)
    {
        DieIntoMeat(container);
        return;
    }

    double cost = 0.0;
    if (HasWorkingBrain())
    {
        cost += SenseThinkAndAct(container, parameters);
    }
    cost += Heal();
    // This may push the energy below 0; the starvation branch below catches that in the same tick.
    // A swimmer without a working brain still pays for healing and metabolism.
    energy_ -= cost + baseMetabolism_;

    Swimmer const* const mate = FindMate(container);
    // At most one egg is laid per tick, and exactly 0.3 is not enough. With 0.45 left, one egg
    // brings the swimmer to 0.35, which can lay again next tick if the costs leave it above 0.3.
    if (energy_ > EGG_LAYING_THRESHOLD)
    {
        container.AddEntity(GiveBirth(mate ? mate->genome_ : nullptr));
    }
    else if (energy_ <= 0.0)
    {
        // Starving leaves no meat, because there is no energy left to put into chunks.
        terminated_ = true;
    }
}

// Works in two passes over the same organs: the first adds up the weights, the second copies them.
// Both go through eachOwn, so the block has exactly the room that the copies fill.
void Swimmer::PackTickWeights()
{
    // Organs never change their networks, so a tick can read one block of its own instead of weights scattered over
    // the shared networks. Organs built for another swimmer (only tests make such phenotypes) keep the shared ones.
    auto const eachOwn = [this](auto const& organs, auto&& action)
    {
        for (auto const& organ : organs)
        {
            // An organ of another swimmer must stay out of the block, or it would run on memory
            // that disappears with this one.
            if (organ && organ->IsOwnedBy(*this))
            {
                action(*organ);
            }
        }
    };
    NeuralNetwork::Packed const brain = brain_ ? brain_->GetPacked() : NeuralNetwork::Packed();
    std::size_t count = brain.GetWeightCount();
    auto const countWeights = [&count](auto const& organ) { count += organ.GetTickWeightCount(); };
    eachOwn(senses_, countWeights);
    eachOwn(effectors_, countWeights);
    // Sized once, before the first copy: the brain and organs keep running on places inside this
    // block, so a later resize could move it away from under them.
    tickWeights_.resize(count);
    // In the order a tick reads them: the senses, the brain, the effectors.
    double* cursor = tickWeights_.data();
    // The cursor is shared by reference, so each copy starts where the one before it ended.
    auto const moveWeights = [&cursor](auto& organ) { organ.MoveTickWeightsTo(cursor); };
    eachOwn(senses_, moveWeights);
    brainWeights_ = brain.CopyTo(cursor);
    eachOwn(effectors_, moveWeights);
}

bool Swimmer::HasWorkingBrain() const
{
    // The value vector is sized from the brain's first layer at construction and the brain never changes, so it
    // answers without reaching into the brain on every tick.
    return !brainValues_.empty();
}

// Scatters the chunks at even angles from a random start, each angle blurred by a deviation of 36
// degrees. Seven chunks, for example, sit about 51 degrees apart before the blur.
void Swimmer::DieIntoMeat(EntityContainerInterface& container)
{
    int const count = MeatChunkCount(energy_);
    double const base = Random::Number<double>(0.0, TWO_PI);
    // Headings are measured from the y axis, hence sine for x and cosine for y. The drift is added
    // to every chunk, so the meat carries on in the direction the swimmer was moving.
    double const driftX = velocity_ * std::sin(transform_.rotation);
    double const driftY = velocity_ * std::cos(transform_.rotation);
    // With a count of 0 the body is never entered, so the division by count inside it cannot meet
    // a zero.
    for (int i = 0; i < count; ++i)
    {
        double const distance = Random::Gaussian<double>(10.0, 2.5);
        double const jitter = Random::Gaussian<double>(0.0, std::numbers::pi / 5.0);
        double const angle = base + i * (TWO_PI / count) + jitter;
        double const dx = distance * std::sin(angle) + driftX;
        double const dy = distance * std::cos(angle) + driftY;
        // A chunk starts a tenth of its displacement away and faces along it: dx 6 and dy 8 give
        // an offset of 0.6 and 0.8, and the full length 10 goes to the chunk. Since atan2 can be
        // negative, a turn is added before fmod: -π/2 becomes 3π/2.
        Transform const chunkTransform{transform_.x + dx / 10.0, transform_.y + dy / 10.0,
                                       std::fmod(std::atan2(dx, dy) + TWO_PI, TWO_PI)};
        container.AddEntity(
            std::make_shared<MeatChunk>(MEAT_CHUNK_ENERGY, chunkTransform, std::sqrt(dx * dx + dy * dy)));
    }
    terminated_ = true;
}

void Swimmer::PrefetchTickData() const
{
    Zoan::Prefetch(this, sizeof(Swimmer));
    Zoan::Prefetch(std::span(senses_));
    Zoan::Prefetch(std::span(effectors_));
    Zoan::Prefetch(std::span(brainValues_));
    Zoan::Prefetch(std::span(tickWeights_));
    // Only the mother's entity part is needed, because the tick normally reads nothing of her but
    // terminated_.
    Zoan::Prefetch(mother_.get(), sizeof(Entity));
}

// One vector serves as the senses' target, the brain's input and output, and the effectors'
// source, so the three stages cannot be reordered. The cost is only returned; the caller pays it.
double Swimmer::SenseThinkAndAct(EntityContainerInterface& container, UniverseParameters const& parameters)
{
    // Every organ object at once, then each organ's own data one organ ahead.
    for (auto const& sense : senses_)
    {
        Zoan::Prefetch(sense.get(), ORGAN_PREFETCH_BYTES);
    }
    for (auto const& effector : effectors_)
    {
        Zoan::Prefetch(effector.get(), ORGAN_PREFETCH_BYTES);
    }
    // The vector still holds the brain outputs of the previous tick, which must not pass as fresh
    // input.
    Zoan::SetToZero(brainValues_);
    for (std::size_t k = 0; k < senses_.size(); ++k)
    {
        if (k + 1 < senses_.size())
        {
            senses_[k + 1]->PrefetchTickData();
        }
        senses_[k]->Tick(brainValues_, container, parameters);
    }
    // Overwrites the sensed values in place with the brain's outputs, which the effectors then
    // read.
    brainWeights_.ForwardPropogate(brainValues_);
    double cost = 0.0;
    for (std::size_t k = 0; k < effectors_.size(); ++k)
    {
        if (k + 1 < effectors_.size())
        {
            effectors_[k + 1]->PrefetchTickData();
        }
        cost += effectors_[k]->Tick(brainValues_, container, parameters);
    }
    return cost;
}

double Swimmer::Heal()
{
    // Only a health below full heals; one that is not a number neither heals nor costs.
    if (!(health_ < MAX_HEALTH))
    {
        return 0.0;
    }
    // The cap keeps health from passing 100: at 99.98 only 0.02 is healed, and only that part is
    // charged.
    double const heal = std::min(HEAL_PER_TICK, MAX_HEALTH - health_);
    health_ += heal;
    return heal * ENERGY_PER_HEALTH;
}

// Searches the area of the swimmer's own body, so mating needs physical overlap. The result is a
// plain pointer that owns nothing and is meant for use within the current tick.
Swimmer const* Swimmer::FindMate(EntityContainerInterface const& container) const
{
    // The swimmer reported last wins.
    Swimmer const* mate = nullptr;
    container.ForEachCollidingWith(Circle{Point{transform_.x, transform_.y}, radius_},
                                   [this, &mate](std::shared_ptr<Entity> const& entity)
                                   {
                                       auto const* swimmer = dynamic_cast<Swimmer const*>(entity.get());
                                       // Other kinds of entity fail the cast. The swimmer itself
                                       // has to be excluded, or its own report could replace a
                                       // real mate.
                                       if (swimmer && swimmer != this)
                                       {
                                           mate = swimmer;
                                       }
                                   });
    return mate;
}

// Needs a swimmer already held by a shared pointer, since shared_from_this throws otherwise; it
// therefore cannot be called during construction. The egg receives what TakeEnergy returns, and
// without a mate the same genome serves as both parents.
std::shared_ptr<Egg> Swimmer::GiveBirth(std::shared_ptr<Genome> const& mate)
{
    ++eggsLaid_;
    unsigned const delay = Random::Poisson<unsigned>(50u);
    double const eggEnergy = TakeEnergy(EGG_ENERGY);
    return std::make_shared<Egg>(shared_from_this(), eggEnergy, transform_, genome_, mate ? mate : genome_, delay);
}

// No limit is applied here, so a negative delta can take the speed below 0.
void Swimmer::AdjustVelocity(double delta)
{
    velocity_ += delta;
}

void Swimmer::AdjustBearing(double delta)
{
    SetBearing(transform_.rotation + delta);
}

// Only looks; storing the result is left to the caller. The local pointer shares ownership, so the
// ancestor being examined stays alive during the walk.
std::shared_ptr<Swimmer> Swimmer::FindClosestLivingAncestor() const
{
    std::shared_ptr<Swimmer> ancestor = mother_;
    while (ancestor && ancestor->terminated_)
    {
        ancestor = ancestor->mother_;
    }
    return ancestor;
}

// Walks the line iteratively: a long lineage must not cost a stack frame per generation.
void Swimmer::DescendantBorn(unsigned generation)
{
    for (Swimmer* ancestor = this; ancestor; ancestor = ancestor->mother_.get())
    {
        // Each generation is its mother's plus 1, so the difference is at least 1 and cannot wrap.
        // A newborn of generation 5 counts under key 1 for its mother and under key 2 for its
        // grandmother.
        std::uint32_t const relativeGeneration = generation - static_cast<std::uint32_t>(ancestor->generation_);
        ++ancestor->totalDescendants_[relativeGeneration];
        ++ancestor->livingDescendants_[relativeGeneration];
    }
}

// A counter never drops below 0, so an unmatched death cannot wrap it round to four billion.
void Swimmer::DescendantDied(unsigned generation)
{
    for (Swimmer* ancestor = this; ancestor; ancestor = ancestor->mother_.get())
    {
        std::uint32_t const relativeGeneration = generation - static_cast<std::uint32_t>(ancestor->generation_);
        // An unknown key is inserted with 0, which IsValid accepts even without a matching birth
        // entry.
        std::uint32_t& living = ancestor->livingDescendants_[relativeGeneration];
        if (living > 0)
        {
            --living;
        }
    }
}

std::uint32_t Swimmer::GetTotalDescendantsCount() const
{
    return SumOfCounts(totalDescendants_);
}

std::uint32_t Swimmer::GetLivingDescendantsCount() const
{
    return SumOfCounts(livingDescendants_);
}

bool Swimmer::IsValid() const
{
    // A missing brain or one without layers counts as 0 inputs, matching the empty vector the
    // constructor leaves.
    std::size_t const brainInputs = brain_ && !brain_->layers_.empty() ? brain_->layers_.front().size() : 0;
    if (brainValues_.size() != brainInputs)
    {
        return false;
    }
    // A generation without recorded births counts as 0 born, so even one living descendant there
    // fails the check. Empty maps pass.
    return std::all_of(livingDescendants_.begin(), livingDescendants_.end(),
                       [this](auto const& living)
                       {
                           auto const born = totalDescendants_.find(living.first);
                           return living.second <= (born == totalDescendants_.end() ? 0u : born->second);
                       });
}

void Swimmer::DrawImpl(QPainter& painter)
{
    double const x = transform_.x;
    double const y = transform_.y;
    double const r = radius_;

    painter.save();
    painter.setBrush(QBrush(colour_, Qt::SolidPattern));
    painter.drawEllipse(QRectF(x - r, y - r, 2.0 * r, 2.0 * r));
    // The red part shrinks with health inside a black frame one unit wider on each side: health 40
    // fills 20 of 50 units.
    if (health_ < MAX_HEALTH)
    {
        painter.fillRect(QRectF(x - 26.0, y - r + 13.0, 52.0, 7.0), Qt::black);
        painter.fillRect(QRectF(x - 25.0, y - r + 14.0, 50.0 * health_ / MAX_HEALTH, 5.0), Qt::red);
    }
    painter.restore();

    // Each organ draws between its own save and restore, so a changed pen, brush or transform does
    // not reach the next one.
    for (auto const& sense : senses_)
    {
        painter.save();
        sense->Draw(painter);
        painter.restore();
    }
    for (auto const& effector : effectors_)
    {
        painter.save();
        effector->Draw(painter);
        painter.restore();
    }
}

// The values are computed at each call, but the organ descriptions are fixed when the rows are
// collected.
std::vector<Property> Swimmer::CollectProperties() const
{
    // The rows hold a plain pointer, so their value functions must not be called after the swimmer
    // is destroyed.
    Swimmer const* self = this;
    return {
        Property{"Fitness",
                 [self]
                 {
                     // Key 2 stands for grandchildren. A lookup with find adds no entry, which the
                     // const swimmer would not permit anyway.
                     auto const grandchildren = self->totalDescendants_.find(2);
                     return fmt::format("{}",
                                        grandchildren == self->totalDescendants_.end() ? 0u : grandchildren->second);
                 },
                 "A good measure of fitness biologically is the number of grand-children an individual has had. "
                 "Children is meaningless if you have a mutation to spawn many thousands of weak and doomed children, "
                 "and great-great... grand-children e.t.c. unfairly favours older individuals."},
        Property{"Generation", [self] { return fmt::format("{}", self->generation_); },
                 "When 0, this swimmer was spawned into the simulation artificially. Generation is equal to the "
                 "generation of the swimmers mother + 1."},
        Property{"Metabolism", [self] { return fmt::format("{:.2f}μj", self->baseMetabolism_ / 0.000001); },
                 "The quantity of energy, in micro-joules, that the swimmer consumes each tick by default. A swimmer "
                 "will consume more energy than this if it does any other action, e.g. moving."},
        Property{"Health", [self] { return fmt::format("{:.2f}%", self->health_); },
                 "When less than 100% a swimmer will gradually convert energy into health. If a swimmer reaches 0% "
                 "health it will die, and any remaining energy it had will be converted into meat chunks."},
        Property{"Genome", [self] { return fmt::format("{}", *self->genome_); },
                 "The complete instructions used to create this swimmer."},
        Property{"Brain", [self] { return fmt::format("{}", *self->brain_); },
                 "The neural network responsible for controlling actions of the swimmer."},
        Property{"Senses", [self] { return fmt::format("{}", self->senses_.size()); },
                 DescribeOrgans("<p>Senses are required for a swimmer to detect anything within the simulation.</p>"
                                "<p>The swimmer has the following senses:</p><ul>",
                                senses_)},
        Property{"Effectors", [self] { return fmt::format("{}", self->effectors_.size()); },
                 DescribeOrgans("<p>Effectors are required for a swimmer to do anything within the simulation.</p>"
                                "<p>The swimmer has the following effectors:</p><ul>",
                                effectors_)},
        Property{"Eggs laid", [self] { return fmt::format("{}", self->eggsLaid_); },
                 "The number of eggs the swimmer has laid. Not all of them will hatch, depending on the genetic "
                 "compatibility of the father."},
        Property{"Living descendants", [self] { return fmt::format("{}", SumOfCounts(self->livingDescendants_)); },
                 "The total number of descendants that this swimmer has had, which are currently still living."},
        Property{"Total descendants", [self] { return fmt::format("{}", SumOfCounts(self->totalDescendants_)); },
                 "The total number of descendants that this swimmer has had."},
    };
}
