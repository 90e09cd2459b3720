import type { GameMetadata } from '../../bridge/generated/records';
import { CoverImage } from '../../components/CoverImage';
import { Eyebrow } from '../../components/Eyebrow';
import { Icon } from '../../components/Icon';
import { gameTileName } from './homeData';

interface RentFeatureProps {
  games: readonly GameMetadata[];
  onRent: () => void;
}

/** The way to a new server, beside the games on offer. */
export function RentFeature({ games, onRent }: RentFeatureProps) {
  return (
    <section className="rent-feature" aria-label="Gameserver mieten">
      <div className="rent-feature-text">
        <Eyebrow>NEUEN SERVER STARTEN</Eyebrow>
        <h2>Gameserver mieten</h2>
        <p>
          Wähle deinen Tarif in Tavonix aus, prüfe den serverseitig berechneten Preis und schließe
          die Bestellung direkt im Client ab.
        </p>
        <button type="button" className="btn btn-primary" onClick={onRent}>
          <Icon name="server" size={16} />
          Gameserver auswählen
        </button>
      </div>
      {games.length === 0 ? (
        <p className="rent-feature-empty">
          <Icon name="server" size={20} />
          Verfügbare Spiele werden automatisch von Halvenkor geladen.
        </p>
      ) : (
        <ul className="rent-games">
          {games.map((game) => (
            <li key={game.game_id} className="rent-game">
              <CoverImage url={game.cover_url} />
              {game.icon_url && (
                <img className="rent-game-icon" src={game.icon_url} alt="" draggable={false} />
              )}
              <span className="rent-game-name">{gameTileName(game)}</span>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
