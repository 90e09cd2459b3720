import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import type {
  ChorvaneChannel,
  ChorvaneOverview,
  ChorvaneParticipant,
} from '../../bridge/generated/records';
import * as VoiceService from '../../bridge/generated/VoiceService';
import { participantPollMs, voiceErrorText } from './voiceRules';

export interface VoiceDirectory {
  overview: ChorvaneOverview | null;
  loading: boolean;
  communityId: string | null;
  selectCommunity: (communityId: string) => void;
  channels: readonly ChorvaneChannel[];
  channelId: string | null;
  selectChannel: (channelId: string) => void;
  participants: readonly ChorvaneParticipant[];
  reloadParticipants: () => void;
}

interface Listed<T> {
  /** The community or channel the list belongs to. */
  of: string | null;
  list: readonly T[];
}

/**
 * What the user can reach: the overview, the selected community's channels
 * and the selected channel's participants, polled while it is selected.
 */
export function useVoiceDirectory(setError: (text: string) => void): VoiceDirectory {
  const [overview, setOverview] = useState<ChorvaneOverview | null>(null);
  const [loading, setLoading] = useState(true);
  const [communityId, setCommunityId] = useState<string | null>(null);
  const [channels, setChannels] = useState<Listed<ChorvaneChannel>>({ of: null, list: [] });
  const [channelId, setChannelId] = useState<string | null>(null);
  const [participants, setParticipants] = useState<Listed<ChorvaneParticipant>>({
    of: null,
    list: [],
  });

  // Late participant answers for a channel that is no longer selected are dropped.
  const selectedChannel = useRef(channelId);
  useLayoutEffect(() => {
    selectedChannel.current = channelId;
  });
  const active = useRef(true);
  useEffect(() => {
    active.current = true;
    return () => {
      active.current = false;
    };
  }, []);

  useEffect(() => {
    VoiceService.Overview().then(
      (loaded) => {
        if (!active.current) return;
        setOverview(loaded);
        setCommunityId((selected) => selected ?? loaded.communities[0]?.id ?? null);
        setError('');
        setLoading(false);
      },
      (failure: unknown) => {
        if (!active.current) return;
        setError(voiceErrorText(failure));
        setLoading(false);
      },
    );
  }, [setError]);

  useEffect(() => {
    if (!communityId) return;
    let current = true;
    VoiceService.Channels(communityId).then(
      (list) => {
        if (!current) return;
        setChannels({ of: communityId, list });
        setChannelId((selected) =>
          selected !== null && list.some((channel) => channel.id === selected)
            ? selected
            : (list[0]?.id ?? null),
        );
      },
      (failure: unknown) => {
        if (current) setError(voiceErrorText(failure));
      },
    );
    return () => {
      current = false;
    };
  }, [communityId, setError]);

  const fetchParticipants = useCallback((id: string) => {
    VoiceService.Participants(id).then(
      (list) => {
        if (active.current && selectedChannel.current === id) setParticipants({ of: id, list });
      },
      () => undefined,
    );
  }, []);

  useEffect(() => {
    if (!channelId) return;
    fetchParticipants(channelId);
    const poll = setInterval(() => fetchParticipants(channelId), participantPollMs);
    return () => clearInterval(poll);
  }, [channelId, fetchParticipants]);

  const reloadParticipants = useCallback(() => {
    const id = selectedChannel.current;
    if (id) fetchParticipants(id);
  }, [fetchParticipants]);

  return {
    overview,
    loading,
    communityId,
    selectCommunity: setCommunityId,
    channels: communityId !== null && channels.of === communityId ? channels.list : [],
    channelId,
    selectChannel: setChannelId,
    participants: channelId !== null && participants.of === channelId ? participants.list : [],
    reloadParticipants,
  };
}
