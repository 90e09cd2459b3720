import * as JoinService from '../bridge/generated/JoinService';
import { copyText } from '../bridge/results';

/** Joins a server the way its game wants and returns the line to show. */
export async function joinServer(serverId: string): Promise<string> {
  const result = await JoinService.Join(serverId);
  switch (result.action) {
    case 'copy': {
      if (!result.address) throw new Error('CONNECTION_INCOMPLETE');
      await copyText(result.address);
      return `Serveradresse ${result.address} wurde kopiert.`;
    }
    case 'launched':
      return 'Das Spiel wird geöffnet.';
    case 'platform_search': {
      if (!result.search_name) throw new Error('CONNECTION_INCOMPLETE');
      await copyText(result.search_name);
      return `Servername ${result.search_name} wurde kopiert. Suche ihn in der Plattform-Serverliste.`;
    }
    default:
      throw new Error(`JOIN_METHOD_UNSUPPORTED: ${result.action}`);
  }
}
