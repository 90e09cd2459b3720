import type { PublicGameCatalogEntry } from '../../bridge/generated/records';
import { Eyebrow } from '../../components/Eyebrow';
import { Icon } from '../../components/Icon';
import { catalogueImage, platformChip } from './catalogue';

const shownGames = 8;

/** The public game catalogue: the first entries with their picture and platforms. */
export function GameCatalogue({ games }: { games: readonly PublicGameCatalogEntry[] }) {
  return (
    <section className="shop-catalogue" aria-labelledby="shop-catalogue-heading">
      <header className="shop-section-head">
        <div>
          <Eyebrow>HALVENKOR SPIELKATALOG</Eyebrow>
          <h2 id="shop-catalogue-heading">Serverautoritativ gepflegte Spiele</h2>
        </div>
        <span className="shop-note">{games.length} Einträge · Assets direkt aus API 0.0.140</span>
      </header>
      <ul className="shop-games">
        {games.slice(0, shownGames).map((game) => (
          <GameCard key={game.key} game={game} />
        ))}
      </ul>
    </section>
  );
}

function GameCard({ game }: { game: PublicGameCatalogEntry }) {
  const image = catalogueImage(game.assets);
  return (
    <li className="shop-game" data-testid="catalogue-game">
      <span className="shop-game-art">
        {image ? (
          <img src={image} alt="" draggable={false} />
        ) : (
          <span className="shop-game-placeholder">
            <Icon name="server" size={26} />
          </span>
        )}
      </span>
      <span className="shop-game-provider">{game.provider}</span>
      <strong className="shop-game-name">{game.display_name || game.name}</strong>
      <span className="shop-game-platforms">
        {game.platforms.map((platform) => (
          <span key={platform.platform} className="shop-chip">
            {platformChip(platform)}
          </span>
        ))}
      </span>
    </li>
  );
}
