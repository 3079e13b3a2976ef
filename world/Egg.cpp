/*
 * Counts an egg down and then replaces it with a swimmer. Entity::Tick calls TickImpl, which
 * lowers hatchDelay_ until it is zero, then combines the two genomes and hands the container a
 * hatchling with the egg's energy, transform and mother. The egg then marks itself terminated, and
 * the quad tree drops it when the tick is resolved.
 */
#include "world/Egg.h"

#include "genetics/Genome.h"
#include "world/EntityContainerInterface.h"
#include "world/Property.h"
#include "world/Swimmer.h"

#include <QColor>
#include <QPainter>
#include <fmt/format.h>

// Bases are initialised before members, so the mother's velocity is read while the pointer is
// still set; only then does mother_ take it over.
Egg::Egg(std::shared_ptr<Swimmer>&& mother, double energy, Transform const& transform, std::shared_ptr<Genome> genomeA,
         std::shared_ptr<Genome> genomeB, unsigned delay)
    : Entity(transform, RADIUS, QColor(125, 57, 195, 255), energy, mother->velocity_), mother_(std::move(mother)),
      genomeA_(std::move(genomeA)), genomeB_(std::move(genomeB)), hatchDelay_(delay)
{
}

std::string_view Egg::GetName() const
{
    return "Egg";
}

std::string_view Egg::GetDescription() const
{
    return "<p>Swimmers can lay eggs. When creating an egg, the genetics of up to two swimmers can be combined to "
           "create the genetics passed onto the egg.</p>";
}

void Egg::TickImpl(EntityContainerInterface& container, UniverseParameters const& parameters)
{
    // A delay of 3 uses three ticks to count down and hatches on the fourth; a delay of 0 hatches
    // on the first.
    if (hatchDelay_ > 0)
    {
        --hatchDelay_;
        return;
    }

    // Incompatible parents give no genome, and then no hatchling.
    if (std::shared_ptr<Genome> genome = Genome::CreateOffspring(*genomeA_, *genomeB_, parameters))
    {
        container.AddEntity(std::make_shared<Swimmer>(energy_, transform_, std::move(genome), std::move(mother_)));
    }
    terminated_ = true;
}

void Egg::DrawImpl(QPainter& painter)
{
    double const r = radius_;
    painter.drawEllipse(QRectF(transform_.x - r / 2.0, transform_.y - r / 3.0, r, 2.0 * r / 3.0));
}

std::vector<Property> Egg::CollectProperties() const
{
    Egg const* self = this;
    return {Property{"Delay", [self] { return fmt::format("{}", self->hatchDelay_); },
                     "The number of ticks until the egg hatches"}};
}
